#include "lut/container/camera_lut_xmp.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ctime>

#include "core/base64.h"
#include "core/string_hash.h"
#include "lut/container/blowfish.h"
#include "lut/container/lut_keys.h"
#include "lut/container/tests/container_test_support.h"

namespace velumbra {
namespace {

using container_test::ContainerTest;
using container_test::read_text;
using container_test::spoil_keeping_stamp;
using container_test::write_text;
using testing::LutContainerBuilder;
using testing::LutContainerKind;
using testing::square_lut_png;
using ::testing::HasSubstr;
namespace fs = std::filesystem;

const std::string kPayloadKey = "Xmp.Velumbra.mlutClutList.undo[1]/rdf:clutList[1]";

class CameraLutXmpTest : public ContainerTest {
 protected:
  // A camera container with an id, a caption outside ASCII and one payload.
  std::string write_container(const std::string& name, const std::vector<uint8_t>& image,
                              const std::string& id = "sony-a7s3-slog3") {
    const std::string path = (dir_ / name).string();
    LutContainerBuilder(LutContainerKind::camera)
        .attribute("nsid", id)
        .attribute("nscaption", "S-Log3 Ü")
        .payload(image)
        .write(path, key());
    return path;
  }
};

TEST_F(CameraLutXmpTest, CacheRoundTripServesTheSecondOpenWithoutTheContainer) {
  const std::vector<uint8_t> image = square_lut_png(2);
  const std::string path = write_container("a.clut", image);

  auto first = CameraLutXmp::Open(path, key(), cache_dir(), false);
  ASSERT_TRUE(first.has_value()) << first.error().message();
  EXPECT_EQ(first->get_clut(), image);
  EXPECT_EQ(first->get_id(), "sony-a7s3-slog3");

  const std::string base = cache_dir() + "/clut_" + std::to_string(string_hash(path));
  EXPECT_EQ(first->get_cache_path(), base);
  EXPECT_EQ(first->get_cache_meta_path(), base + ".meta");
  EXPECT_EQ(first->get_cache_clut_path(), base + ".clut");
  const std::string prefix = "Xmp.Velumbra.clutAttributes.undo";
  const std::string list = "Xmp.Velumbra.mlutClutList.undo";
  EXPECT_EQ(read_text(base + ".meta"),
            "{\"container_mtime_ns\":" + std::to_string(container_test::mtime_ns_of(path)) +
                ",\"container_size\":" + std::to_string(fs::file_size(path)) + ",\"meta\":[" +
                "{\"key\":\"" + prefix + "\",\"type_id\":65541,\"value\":\"type=\\\"Seq\\\"\"}," +
                "{\"key\":\"" + prefix + "[1]\",\"type_id\":65541,\"value\":\"type=\\\"Struct\\\"\"}," +
                "{\"key\":\"" + prefix + "[1]/rdf:nscaption\",\"type_id\":65541,\"value\":\"S-Log3 Ü\"}," +
                "{\"key\":\"" + prefix + "[1]/rdf:nsid\",\"type_id\":65541,\"value\":\"sony-a7s3-slog3\"}," +
                "{\"key\":\"" + list + "\",\"type_id\":65541,\"value\":\"type=\\\"Seq\\\"\"}," +
                "{\"key\":\"" + list + "[1]\",\"type_id\":65541,\"value\":\"type=\\\"Struct\\\"\"}," +
                "{\"key\":\"" + list + "[1]/rdf:clutList\",\"type_id\":65541,\"value\":\"type=\\\"Seq\\\"\"}," +
                "{\"key\":\"" + kPayloadKey + "/?xml:lang\",\"type_id\":65541,\"value\":\"x-default\"}]}");

  // The payload file is the image enciphered again, by a chain of its own, without base64.
  const std::string payload_file = read_text(base + ".clut");
  std::vector<uint8_t> deciphered;
  Blowfish(key(), lut_keys::require_iv().value())
      .decrypt(std::vector<uint8_t>(payload_file.begin(), payload_file.end()), deciphered);
  EXPECT_EQ(deciphered, image);

  spoil_keeping_stamp(path);
  auto second = CameraLutXmp::Open(path, key(), cache_dir(), false);
  ASSERT_TRUE(second.has_value()) << second.error().message();
  EXPECT_EQ(second->get_clut(), image);
  EXPECT_EQ(second->get_id(), "sony-a7s3-slog3");
  EXPECT_EQ(second->get_caption(), "S-Log3 Ü");
  EXPECT_EQ(second->get_attributes().entries().size(), first->get_attributes().entries().size());

  // Without the cache the spoiled container is what it is.
  EXPECT_EQ(CameraLutXmp::Open(path, key(), cache_dir(), true).error().value(), 504);
}

TEST_F(CameraLutXmpTest, CacheNamesFollowThePathStringAsGiven) {
  const std::string path = write_container("a.clut", square_lut_png(2));
  const std::string doubled = dir_.string() + "//a.clut";
  const auto plain = CameraLutXmp::Open(path, key(), cache_dir(), false).value();
  const auto slash = CameraLutXmp::Open(path, key(), cache_dir() + "/", false).value();
  const auto other = CameraLutXmp::Open(doubled, key(), cache_dir(), false).value();
  EXPECT_EQ(plain.get_cache_path(), slash.get_cache_path());
  EXPECT_NE(plain.get_cache_path(), other.get_cache_path());
  EXPECT_TRUE(fs::exists(other.get_cache_meta_path()));
  EXPECT_EQ(CameraLutXmp::Open(path).value().get_cache_path(), "");
}

TEST_F(CameraLutXmpTest, NoCacheReadsTheContainerAndRewritesTheCache) {
  const std::string path = write_container("a.clut", square_lut_png(2));
  const auto first = CameraLutXmp::Open(path, key(), cache_dir(), false).value();
  const std::string meta = read_text(first.get_cache_meta_path());
  const std::string payload = read_text(first.get_cache_clut_path());
  write_text(first.get_cache_meta_path(), "stale");
  write_text(first.get_cache_clut_path(), "");

  const auto again = CameraLutXmp::Open(path, key(), cache_dir(), true).value();
  EXPECT_EQ(again.get_clut(), first.get_clut());
  EXPECT_EQ(read_text(first.get_cache_meta_path()), meta);
  EXPECT_EQ(read_text(first.get_cache_clut_path()), payload);
}

TEST_F(CameraLutXmpTest, ReplacedContainerIsReadAgain) {
  const std::string path = write_container("a.clut", square_lut_png(2), "first-id");
  ASSERT_TRUE(CameraLutXmp::Open(path, key(), cache_dir(), false).has_value());

  // Same size, other content: only the modification time tells.
  const timespec when = container_test::mtime_of(path);
  const auto size = fs::file_size(path);
  write_container("a.clut", square_lut_png(2), "other-id");
  ASSERT_EQ(fs::file_size(path), size);
  container_test::set_mtime(path, {when.tv_sec + 5, when.tv_nsec});
  auto replaced = CameraLutXmp::Open(path, key(), cache_dir(), false);
  ASSERT_TRUE(replaced.has_value()) << replaced.error().message();
  EXPECT_EQ(replaced->get_id(), "other-id");

  // Other size.
  write_container("a.clut", square_lut_png(3), "longer-id");
  EXPECT_EQ(CameraLutXmp::Open(path, key(), cache_dir(), false).value().get_id(), "longer-id");
}

TEST_F(CameraLutXmpTest, DamagedCacheRecoversByItself) {
  const std::vector<uint8_t> image = square_lut_png(2);
  const std::string path = write_container("a.clut", image);
  const auto good = CameraLutXmp::Open(path, key(), cache_dir(), false).value();
  const std::string meta_path = good.get_cache_meta_path(), clut_path = good.get_cache_clut_path();
  const std::string meta = read_text(meta_path), payload = read_text(clut_path);

  struct Case {
    const char* what;
    std::string meta;
    std::string payload;
    bool remove_payload;
  };
  const Case cases[] = {
      {"meta file not JSON", "{\"meta\":[", payload, false},
      {"meta file without stamp", "{\"meta\":[]}", payload, false},
      {"meta entries not objects", meta.substr(0, meta.find("\"meta\":")) + "\"meta\":[1]}", payload, false},
      {"payload file missing", meta, "", true},
      {"payload file empty", meta, "", false},
      {"payload file not whole blocks", meta, payload.substr(0, payload.size() - 1), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    write_text(meta_path, c.meta);
    if (c.remove_payload) fs::remove(clut_path);
    else write_text(clut_path, c.payload);

    auto opened = CameraLutXmp::Open(path, key(), cache_dir(), false);
    ASSERT_TRUE(opened.has_value()) << opened.error().message();
    EXPECT_EQ(opened->get_clut(), image);
    EXPECT_EQ(opened->get_id(), "sony-a7s3-slog3");
    EXPECT_EQ(read_text(meta_path), meta);  // rewritten
    EXPECT_EQ(read_text(clut_path).size(), payload.size());
  }
}

TEST_F(CameraLutXmpTest, ContainerWithoutPayloadIsReadEveryTime) {
  const std::string path = (dir_ / "bare.clut").string();
  LutContainerBuilder(LutContainerKind::camera).attribute("nsid", "bare").write(path, key());
  const auto first = CameraLutXmp::Open(path, key(), cache_dir(), false).value();
  EXPECT_TRUE(first.get_clut().empty());
  EXPECT_EQ(fs::file_size(first.get_cache_clut_path()), 8u);

  spoil_keeping_stamp(path);
  EXPECT_EQ(CameraLutXmp::Open(path, key(), cache_dir(), false).error().value(), 504);
}

TEST_F(CameraLutXmpTest, WithoutKeyThePayloadStaysABase64Attribute) {
  const std::vector<uint8_t> image = square_lut_png(2);
  const std::string path = write_container("a.clut", image);
  for (const auto& opened : {CameraLutXmp::Open(path), CameraLutXmp::Create(read_text(path))}) {
    ASSERT_TRUE(opened.has_value());
    EXPECT_TRUE(opened->get_clut().empty());
    EXPECT_EQ(opened->get_id(), "sony-a7s3-slog3");
    const auto payload = opened->get_attributes().get(kPayloadKey);
    ASSERT_NE(payload, nullptr);
    std::vector<uint8_t> cipher_text, plain;
    const std::string text = payload->toString();
    base64::decode(std::vector<uint8_t>(text.begin(), text.end()), cipher_text);
    Blowfish(key(), lut_keys::require_iv().value()).decrypt(cipher_text, plain);
    EXPECT_EQ(plain, image);
  }
  const CameraLutXmp created = CameraLutXmp::Create(read_text(path), key()).value();
  EXPECT_EQ(created.get_clut(), image);
  EXPECT_EQ(created.get_attributes().get(kPayloadKey), nullptr);
  const CameraLutXmp copy = created;  // values are cloned, not shared
  EXPECT_EQ(copy.get_id(), created.get_id());
  EXPECT_EQ(copy.get_clut(), image);
}

TEST_F(CameraLutXmpTest, GettersReadTheirAttributesOrTheirDefaults) {
  const std::string bare =
      LutContainerBuilder(LutContainerKind::camera).attribute("serial", "1").packet(key());
  const CameraLutXmp empty = CameraLutXmp::Create(bare).value();
  const time_t before = ::time(nullptr);
  EXPECT_EQ(empty.get_id(), "--");
  for (const std::string& text : {empty.get_vendor(), empty.get_model(), empty.get_format(), empty.get_caption(),
                                  empty.get_description(), empty.get_tags(), empty.get_author(),
                                  empty.get_maintainer()}) {
    EXPECT_EQ(text, "");
  }
  EXPECT_EQ(empty.get_revision(), 0);
  EXPECT_EQ(empty.get_order(), 0);
  EXPECT_FALSE(empty.is_photo_enabled());
  EXPECT_FALSE(empty.is_video_enabled());
  EXPECT_GE(empty.get_datetime(), before);
  EXPECT_LE(empty.get_datetime(), ::time(nullptr));
  EXPECT_EQ(empty.get_value("nsid"), nullptr);
  EXPECT_EQ(empty.get_value("serial")->toString(), "1");

  const CameraLutXmp full = CameraLutXmp::Create(LutContainerBuilder(LutContainerKind::camera)
                                                     .attribute("nsvendor", "sony")
                                                     .attribute("nsmodel", "a7")
                                                     .attribute("nsformat", "xavc")
                                                     .attribute("nsrevision", "7")
                                                     .attribute("nsorder", "3")
                                                     .attribute("datetime", "2024-03-01T12:00:00+0100")
                                                     .attribute("nsisVideoEnabled", "True")
                                                     .packet(key()))
                                .value();
  EXPECT_EQ(full.get_id(), "sony-a7-xavc");
  EXPECT_EQ(full.get_revision(), 7);
  EXPECT_EQ(full.get_order(), 3);
  EXPECT_EQ(full.get_datetime(), 1709290800);
  EXPECT_TRUE(full.is_video_enabled());

  for (const auto& [text, expected] : std::vector<std::pair<std::string, bool>>{
           {"True", true}, {"true", false}, {"TRUE", false}, {"True ", false}}) {
    const auto lut = CameraLutXmp::Create(
        LutContainerBuilder(LutContainerKind::camera).attribute("nsisPhotoEnabled", text).packet(key()));
    EXPECT_EQ(lut.value().is_photo_enabled(), expected) << '"' << text << '"';
  }
  EXPECT_EQ(empty.get_key_list().size(), 18u);
  EXPECT_EQ(empty.get_key_list().front(), "nsrevision");
  EXPECT_EQ(empty.get_key_list().back(), "nsformat");
}

TEST_F(CameraLutXmpTest, ErrorsCarryTheirTexts) {
  const std::string missing = (dir_ / "missing.clut").string();
  const auto not_found = CameraLutXmp::Open(missing, key(), cache_dir(), false);
  EXPECT_EQ(not_found.error().value(), 502);
  EXPECT_EQ(not_found.error().message(), "Velumbra error: clut xmp file " + missing + " could not be opened or found");

  const std::string junk = (dir_ / "junk.clut").string();
  write_text(junk, "<x:xmpmeta><rdf:RDF");
  ::testing::internal::CaptureStderr();
  const auto rejected = CameraLutXmp::Open(junk);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(rejected.error().value(), 504);
  EXPECT_EQ(rejected.error().message(), "Velumbra error: clut xmp file " + junk + " could not be parsed");
  EXPECT_EQ(CameraLutXmp::Create("<<<").error().message(), "Velumbra error: clut xmp file  could not be parsed");
  EXPECT_THAT(logged(), HasSubstr("Exiv2: "));  // the parser's own complaint went to the log

  // A payload whose cipher text is not whole blocks.
  const std::string cut = LutContainerBuilder(LutContainerKind::camera).payload_text("QUJDRA==").packet(key());
  EXPECT_THAT(CameraLutXmp::Create(cut, key()).error().message(), HasSubstr("could not be parsed: "));
}

TEST_F(CameraLutXmpTest, PacketsWithTooManyPropertiesAreRefusedBeforeParsing) {
  const auto with_attributes = [](int count) {
    LutContainerBuilder builder(LutContainerKind::camera);
    for (int i = 0; i < count; ++i) builder.attribute("nsextra" + std::to_string(i), "v");
    return builder.packet({});
  };
  const auto many = CameraLutXmp::Create(with_attributes(40000));
  ASSERT_FALSE(many);
  EXPECT_EQ(many.error().value(), 504);
  EXPECT_THAT(many.error().message(),
              HasSubstr("could not be parsed: the XMP packet has 80017 tags and attributes, more than 4096"));
  // Properties as attributes of one element count as well.
  std::string attributes = "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF><rdf:Description";
  for (int i = 0; i < 5000; ++i) attributes += " Velumbra:a" + std::to_string(i) + "=\"1\"";
  attributes += "/></rdf:RDF></x:xmpmeta>";
  EXPECT_THAT(CameraLutXmp::Create(attributes).error().message(), HasSubstr("more than 4096"));

  const auto within = CameraLutXmp::Create(with_attributes(1000));
  ASSERT_TRUE(within) << within.error().message();
  EXPECT_TRUE(within->get_value("nsextra999"));
}

TEST_F(CameraLutXmpTest, MissingSecretsFailClearlyOrOnlyCostTheCache) {
  const std::vector<uint8_t> image = square_lut_png(2);
  const std::string path = write_container("a.clut", image);
  lut_keys::install({});

  const auto no_iv = CameraLutXmp::Open(path, key(), "", false);
  ASSERT_FALSE(no_iv.has_value());
  EXPECT_EQ(no_iv.error().value(), 504);
  EXPECT_THAT(no_iv.error().message(), HasSubstr("clut xmp file " + path + " could not be deciphered"));
  EXPECT_THAT(no_iv.error().message(), HasSubstr("VELUMBRA_LUT_IV"));

  // Attributes need no secret; the cache of a keyless open needs the fallback key.
  LutKeys iv_only;
  iv_only.iv = testing::test_keys().iv;
  lut_keys::install(iv_only);
  const auto keyless = CameraLutXmp::Open(path, {}, cache_dir(), false);
  ASSERT_TRUE(keyless.has_value());
  EXPECT_EQ(keyless->get_id(), "sony-a7s3-slog3");
  EXPECT_FALSE(fs::exists(keyless->get_cache_meta_path()));
  EXPECT_THAT(logged(), HasSubstr("clut xmp file " + path + " could not be writen to cache: "));
  EXPECT_THAT(logged(), HasSubstr("VELUMBRA_LUT_FALLBACK_KEY"));

  // With the fallback key the keyless cache is written, and never served (it holds no payload).
  testing::install_test_keys();
  const auto cached = CameraLutXmp::Open(path, {}, cache_dir(), false).value();
  EXPECT_EQ(fs::file_size(cached.get_cache_clut_path()), 8u);
  spoil_keeping_stamp(path);
  EXPECT_EQ(CameraLutXmp::Open(path, {}, cache_dir(), false).error().value(), 504);
}

TEST_F(CameraLutXmpTest, CacheThatCannotBeWrittenIsLoggedAndTheContainerReturned) {
  const std::string path = write_container("a.clut", square_lut_png(2));
  const std::string absent = (dir_ / "no-such-folder").string();
  auto opened = CameraLutXmp::Open(path, key(), absent, false);
  ASSERT_TRUE(opened.has_value()) << opened.error().message();
  EXPECT_EQ(opened->get_clut(), square_lut_png(2));
  EXPECT_FALSE(fs::exists(absent));
  EXPECT_THAT(logged(), HasSubstr("clut xmp file " + path + " could not be writen to cache: "));
}

}  // namespace
}  // namespace velumbra
