#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "profiles/film/profile_info.h"
#include "profiles/records/message_pack.h"

namespace velumbra::film {
namespace {

using nlohmann::json;

json required_keys() {
  return {{"id", "kodak-vision3-250d"}, {"author", "a"},  {"caption", "Vision3 250D"},
          {"maintainer", "m"},          {"revision", 3},  {"url", "https://x/y"},
          {"file_size", 1234},          {"datetime", 17}};
}

ProfileInfo full_record() {
  ProfileInfo p;
  p.id = "kodak-vision3-250d";
  p.url = "https://example.invalid/p.mlut";
  p.file_size = (uint64_t{1} << 32) + 5;
  p.revision = -7;
  p.updated_at = -86400;
  p.local_path = "/home/u/.local/share/app/LUTs/film/1.mlut";
  p.caption = "Vision3 250D";
  p.description = "daylight";
  p.author = "author";
  p.maintainer = "maintainer";
  p.tags = "colour,negative";
  p.is_published = true;
  p.is_photo_enabled = false;
  p.is_video_enabled = false;
  p.download_count = 4000000000u;
  p.datetime = 1700000000;
  p.ISO_index = 250;
  p.expand_mode = 2;
  p.expand_impact = 0.3f;
  p.color_type = ColorType{5};
  p.film_type = FilmType{-2};
  p.exports = {7, 9};
  return p;
}

TEST(FilmProfileInfo, RequiredKeysAloneLeaveDefaults) {
  ProfileInfo p(required_keys());
  EXPECT_EQ(p.id, "kodak-vision3-250d");
  EXPECT_EQ(p.revision, 3);
  EXPECT_EQ(p.file_size, 1234u);
  EXPECT_EQ(p.datetime, 17);
  EXPECT_TRUE(p.is_photo_enabled);
  EXPECT_TRUE(p.is_video_enabled);
  EXPECT_FALSE(p.is_published);
  EXPECT_EQ(p.expand_mode, -1);
  EXPECT_EQ(p.expand_impact, 0.0f);
  EXPECT_EQ(p.download_count, 0u);
  EXPECT_EQ(p.ISO_index, 0u);
  EXPECT_EQ(p.updated_at, 0);
  EXPECT_EQ(p.exports, ProfileInfo::Exports{});
  EXPECT_TRUE(p.local_path.empty());
  EXPECT_TRUE(p.description.empty());
}

TEST(FilmProfileInfo, EachRequiredKeyIsRequired) {
  const json all = required_keys();
  for (const auto& [key, value] : all.items()) {
    json document = all;
    document.erase(key);
    EXPECT_THROW(ProfileInfo{document}, json::out_of_range) << key;
  }
}

TEST(FilmProfileInfo, RejectsValuesOfTheWrongType) {
  const std::vector<std::pair<const char*, json>> cases = {
      {"id", 5},
      {"revision", "3"},
      {"file_size", "big"},
      {"description", false},
      {"local_path", json::array()},
      {"is_published", 1},
      {"is_video_enabled", "true"},
      {"expand_impact", "0.5"},
      {"exports", 3},
      {"exports", json{{"count", 1}}},  // both counters are needed
  };
  for (const auto& [key, value] : cases) {
    json document = required_keys();
    document[key] = value;
    EXPECT_ANY_THROW(ProfileInfo{document}) << key << " = " << value.dump();
  }
  EXPECT_THROW(ProfileInfo{json::array()}, json::type_error);
}

TEST(FilmProfileInfo, RejectsNumbersItsFieldsCannotHold) {
  const double inf = std::numeric_limits<double>::infinity();
  const std::vector<std::pair<const char*, json>> cases = {
      {"revision", 1e300},        {"revision", inf},        {"revision", 2147483648.0},
      {"revision", 4294967297},   {"file_size", -1},        {"file_size", 1.9e19},
      {"datetime", -1e300},       {"ISO_index", -1.0},      {"expand_mode", 1e300},
      {"expand_impact", 1e300},   {"color_type", 1e10},     {"film_type", -3e9},
      {"download_count", 2.5e30}, {"updated_at", 9.3e18},
  };
  for (const auto& [key, value] : cases) {
    json document = required_keys();
    document[key] = value;
    EXPECT_THROW(ProfileInfo{document}, std::out_of_range) << key << " = " << value.dump();
  }
  json counters = required_keys();
  counters["exports"] = json{{"count", 1e300}, {"files", 1}};
  EXPECT_THROW(ProfileInfo{counters}, std::out_of_range);

  json edges = required_keys();
  edges["revision"] = -2147483648.9;  // truncates to the lowest int32
  edges["file_size"] = 18446744073709551615u;
  edges["expand_impact"] = -inf;
  const ProfileInfo p(edges);
  EXPECT_EQ(p.revision, std::numeric_limits<int32_t>::min());
  EXPECT_EQ(p.file_size, std::numeric_limits<uint64_t>::max());
  EXPECT_EQ(p.expand_impact, -std::numeric_limits<float>::infinity());
}

TEST(FilmProfileInfo, ParseIntoARecordEmptiesThePathButKeepsOtherAbsentFields) {
  ProfileInfo p = full_record();
  p.parse(required_keys());
  EXPECT_TRUE(p.local_path.empty());
  EXPECT_EQ(p.description, "daylight");
  EXPECT_EQ(p.expand_mode, 2);
  EXPECT_EQ(p.id, "kodak-vision3-250d");
  EXPECT_EQ(p.revision, 3);
}

TEST(FilmProfileInfo, NumbersConvertByTheLibrarysArithmetic) {
  json document = required_keys();
  document["revision"] = 4.9;
  document["ISO_index"] = 100.0;
  document["expand_impact"] = 1;
  ProfileInfo p(document);
  EXPECT_EQ(p.revision, 4);
  EXPECT_EQ(p.ISO_index, 100u);
  EXPECT_EQ(p.expand_impact, 1.0f);
}

TEST(FilmProfileInfo, RoundTripsThroughJsonAndMessagePackByteForByte) {
  const ProfileInfo original = full_record();
  json value;
  original.dump(value);
  EXPECT_EQ(value.size(), 22u);
  EXPECT_TRUE(value["revision"].is_number_integer());
  EXPECT_TRUE(value["file_size"].is_number_unsigned());
  EXPECT_TRUE(value["expand_impact"].is_number_float());

  const std::vector<uint8_t> blob = network::to_message_pack(value);
  const ProfileInfo decoded(network::from_message_pack(blob));
  EXPECT_EQ(decoded, original);

  json again;
  decoded.dump(again);
  EXPECT_EQ(network::to_message_pack(again), blob);
}

TEST(FilmProfileInfo, BlobListsKeysInByteOrder) {
  json value;
  ProfileInfo{}.dump(value);
  const std::vector<uint8_t> blob = network::to_message_pack(value);
  // A map of 22 entries, first key "ISO_index": upper case sorts before lower case.
  const std::vector<uint8_t> head = {0xde, 0x00, 0x16, 0xa9, 'I', 'S', 'O', '_',
                                     'i',  'n',  'd',  'e',  'x'};
  ASSERT_GE(blob.size(), head.size());
  EXPECT_EQ(std::vector<uint8_t>(blob.begin(), blob.begin() + head.size()), head);
  EXPECT_EQ(value.begin().key(), "ISO_index");
  EXPECT_EQ(std::prev(value.end()).key(), "url");
}

TEST(FilmProfileInfo, TextForm) {
  EXPECT_EQ(full_record().dump(),
            "id               : kodak-vision3-250d\n"
            "revision         : -7\n"
            "url              : https://example.invalid/p.mlut\n"
            "caption          : Vision3 250D\n"
            "local_path       : /home/u/.local/share/app/LUTs/film/1.mlut\n"
            "ISO_index        : 250\n"
            "expand_mode      : 2\n"
            "expand_impact    : 0.300000\n"
            "file_size        : 4294967301\n"
            "is_video_enabled : 0\n"
            "is_photo_enabled : 0\n"
            "color_type       : 5\n"
            "film_type        : -2\n"
            "developing count : 7\n"
            "developing files : 9\n");
  EXPECT_EQ(ProfileInfo{}.dump(),
            "id               : \n"
            "revision         : 0\n"
            "url              : \n"
            "caption          : \n"
            "local_path       : \n"
            "ISO_index        : 0\n"
            "expand_mode      : -1\n"
            "expand_impact    : 0.000000\n"
            "file_size        : 0\n"
            "is_video_enabled : 1\n"
            "is_photo_enabled : 1\n"
            "color_type       : 0\n"
            "film_type        : 0\n"
            "developing count : 0\n"
            "developing files : 0\n");
}

TEST(FilmProfileInfo, CopiesAndMovesLeaveEqualRecordsAndTheSourceIntact) {
  ProfileInfo source = full_record();
  ProfileInfo copy(source);
  EXPECT_EQ(copy, source);
  ProfileInfo moved(std::move(source));
  EXPECT_EQ(moved, full_record());
  EXPECT_EQ(source, full_record());  // NOLINT(bugprone-use-after-move): the source stays whole
  ProfileInfo assigned = ProfileInfo(required_keys());
  assigned = full_record();
  EXPECT_EQ(assigned, full_record());
}

}  // namespace
}  // namespace velumbra::film
