#include "lut/container/mlut_xmp.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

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
using ::testing::ElementsAre;
namespace fs = std::filesystem;

using Images = std::vector<std::vector<uint8_t>>;

class MLutXmpTest : public ContainerTest {
 protected:
  std::string write_container(const std::string& name, const Images& images) {
    LutContainerBuilder builder(LutContainerKind::film);
    builder.attribute("nsid", "kodak-vision3-250d").attribute("nsISOIndex", "250");
    for (const auto& image : images) builder.payload(image);
    const std::string path = (dir_ / name).string();
    builder.write(path, key());
    return path;
  }
};

TEST_F(MLutXmpTest, ChainedPayloadsComeOutWholeInDataOrder) {
  const Images images = {square_lut_png(2, 0), square_lut_png(2, 40), square_lut_png(2, 80)};
  const std::string path = write_container("film.mlut", images);
  const auto film = MLutXmp::Open(path, key());
  ASSERT_TRUE(film.has_value()) << film.error().message();
  EXPECT_EQ(film->get_cluts(), images);
  EXPECT_EQ(film->get_id(), "kodak-vision3-250d");
  EXPECT_EQ(film->get_ISO_index(), 250);

  // A fourth item is no payload.
  LutContainerBuilder four(LutContainerKind::film);
  for (int i = 0; i < 4; ++i) four.payload(square_lut_png(2, 10 * i));
  const MLutXmp three = MLutXmp::Create(four.packet(key()), key()).value();
  ASSERT_EQ(three.get_cluts().size(), 3u);
  EXPECT_EQ(three.get_cluts()[2], square_lut_png(2, 20));
  EXPECT_NE(three.get_attributes().get("Xmp.Velumbra.mlutClutList.undo[1]/rdf:clutList[4]"), nullptr);
}

TEST_F(MLutXmpTest, TwoPayloadCacheRoundTrip) {
  const Images images = {square_lut_png(2, 0), square_lut_png(3, 5)};
  const std::string path = write_container("film.mlut", images);
  const auto first = MLutXmp::Open(path, key(), cache_dir(), false);
  ASSERT_TRUE(first.has_value()) << first.error().message();

  const std::string base = cache_dir() + "/mlut_" + std::to_string(string_hash(path));
  EXPECT_EQ(first->get_cache_path(), base);
  EXPECT_EQ(first->get_cache_clut_path(1), base + ".clut1");
  const auto meta = nlohmann::json::parse(read_text(base + ".meta"));
  EXPECT_EQ(meta.at("lut_count"), 2);
  EXPECT_EQ(meta.at("container_size"), fs::file_size(path));
  EXPECT_EQ(meta.at("meta").size(), first->get_attributes().entries().size());
  EXPECT_FALSE(fs::exists(base + ".clut2"));
  // Each payload file is a chain of its own.
  for (int p = 0; p < 2; ++p) {
    const std::string file = read_text(base + ".clut" + std::to_string(p));
    std::vector<uint8_t> plain;
    Blowfish(key(), lut_keys::require_iv().value()).decrypt({file.begin(), file.end()}, plain);
    EXPECT_EQ(plain, images[p]) << p;
  }

  spoil_keeping_stamp(path);
  const auto second = MLutXmp::Open(path, key(), cache_dir(), false);
  ASSERT_TRUE(second.has_value()) << second.error().message();
  EXPECT_EQ(second->get_cluts(), images);
  EXPECT_EQ(second->get_ISO_index(), 250);
}

TEST_F(MLutXmpTest, CacheWithoutUsableCountIsNeverServed) {
  const Images images = {square_lut_png(2)};
  const std::string path = write_container("film.mlut", images);
  const MLutXmp film = MLutXmp::Open(path, key(), cache_dir(), false).value();
  const std::string meta_path = film.get_cache_meta_path();
  const auto meta = nlohmann::json::parse(read_text(meta_path));

  for (const auto& [what, count] : std::vector<std::pair<std::string, nlohmann::json>>{
           {"none", nlohmann::json()}, {"zero", 0}, {"above three", 7}, {"not a number", "1"},
           {"negative", -1}, {"beyond any integer", 2.5e30}}) {
    SCOPED_TRACE(what);
    nlohmann::json damaged = meta;
    if (count.is_null()) damaged.erase("lut_count");
    else damaged["lut_count"] = count;
    write_text(meta_path, damaged.dump());
    auto opened = MLutXmp::Open(path, key(), cache_dir(), false);
    ASSERT_TRUE(opened.has_value()) << opened.error().message();
    EXPECT_EQ(opened->get_cluts(), images);
    EXPECT_EQ(nlohmann::json::parse(read_text(meta_path)), meta);  // rewritten by the container
  }

  // So is a stamp no integer holds.
  for (const char* member : {"container_size", "container_mtime_ns"}) {
    SCOPED_TRACE(member);
    nlohmann::json damaged = meta;
    damaged[member] = 1e300;
    write_text(meta_path, damaged.dump());
    auto opened = MLutXmp::Open(path, key(), cache_dir(), false);
    ASSERT_TRUE(opened.has_value()) << opened.error().message();
    EXPECT_EQ(opened->get_cluts(), images);
    EXPECT_EQ(nlohmann::json::parse(read_text(meta_path)), meta);
  }

  // A missing payload file is a miss too, not an empty payload.
  fs::remove(film.get_cache_clut_path(0));
  EXPECT_EQ(MLutXmp::Open(path, key(), cache_dir(), false).value().get_cluts(), images);
  EXPECT_TRUE(fs::exists(film.get_cache_clut_path(0)));

  // Without payloads there are no payload files, and every open reads the container.
  const std::string bare = (dir_ / "bare.mlut").string();
  LutContainerBuilder(LutContainerKind::film).attribute("nsid", "bare").write(bare, key());
  const MLutXmp empty = MLutXmp::Open(bare, key(), cache_dir(), false).value();
  EXPECT_TRUE(empty.get_cluts().empty());
  EXPECT_EQ(nlohmann::json::parse(read_text(empty.get_cache_meta_path())).at("lut_count"), 0);
  EXPECT_FALSE(fs::exists(empty.get_cache_clut_path(0)));
  spoil_keeping_stamp(bare);
  EXPECT_EQ(MLutXmp::Open(bare, key(), cache_dir(), false).error().value(), 504);
}

TEST_F(MLutXmpTest, GettersDefaultsAndName) {
  const MLutXmp empty = MLutXmp::Create(LutContainerBuilder(LutContainerKind::film).packet(key())).value();
  EXPECT_EQ(empty.get_ISO_index(), 100);
  EXPECT_FLOAT_EQ(empty.get_expand_impact(), 1.0f);
  EXPECT_EQ(empty.get_expand_mode(), 0);
  EXPECT_EQ(empty.get_revision(), 0);
  EXPECT_EQ(empty.get_color_type(), 0);
  EXPECT_EQ(empty.get_film_type(), 0);
  EXPECT_FALSE(empty.is_photo_enabled());
  EXPECT_EQ(empty.get_name(), "");
  EXPECT_EQ(empty.get_id(), "");
  EXPECT_EQ(empty.get_key_list().front(), "nsid");
  EXPECT_EQ(empty.get_key_list().size(), 18u);

  const MLutXmp set = MLutXmp::Create(LutContainerBuilder(LutContainerKind::film)
                                          .attribute("nsexpandBlendingMode", "2")
                                          .attribute("nsexpandImpact", "0.25")
                                          .attribute("nscolorType", "1")
                                          .attribute("nsfilmType", "3")
                                          .packet(key()))
                          .value();
  EXPECT_EQ(set.get_expand_mode(), 2);
  EXPECT_FLOAT_EQ(set.get_expand_impact(), 0.25f);
  EXPECT_EQ(set.get_color_type(), 1);
  EXPECT_EQ(set.get_film_type(), 3);

  // The id falls back to the caption, then to the file name without its last extension.
  const std::string dotted = (dir_ / "kodak.vision3.mlut").string();
  LutContainerBuilder(LutContainerKind::film).write(dotted, key());
  EXPECT_EQ(MLutXmp::Open(dotted).value().get_id(), "kodak.vision3");
  LutContainerBuilder(LutContainerKind::film).attribute("nscaption", "Vision3").write(dotted, key());
  EXPECT_EQ(MLutXmp::Open(dotted).value().get_id(), "Vision3");
}

TEST_F(MLutXmpTest, OpenWithoutKeyAndItsErrors) {
  const std::string path = write_container("film.mlut", {square_lut_png(2), square_lut_png(2, 1)});
  const MLutXmp keyless = MLutXmp::Open(path).value();
  EXPECT_TRUE(keyless.get_cluts().empty());
  EXPECT_NE(keyless.get_attributes().get("Xmp.Velumbra.mlutClutList.undo[1]/rdf:clutList[2]"), nullptr);
  EXPECT_EQ(keyless.get_ISO_index(), 250);

  const std::string missing = (dir_ / "missing.mlut").string();
  const auto not_found = MLutXmp::Open(missing);
  EXPECT_EQ(not_found.error().value(), 502);
  EXPECT_EQ(not_found.error().message(), "Velumbra error: mlut xmp file " + missing + " could not be opened or found");
  EXPECT_EQ(MLutXmp::Create("junk").error().message(), "Velumbra error: mlut xmp file  could not be parsed");
}

}  // namespace
}  // namespace velumbra
