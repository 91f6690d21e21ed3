/*
 * Checks how the camera records convert to and from JSON and MessagePack, the form in which the
 * catalogue keeps them. Records are built from JSON values, including malformed ones, and compared
 * field by field or written with dump and read back. Two rules run through the tests: absent data
 * falls back to defaults, while present data of the wrong type or range throws. The key order and
 * exact bytes are pinned as well.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "profiles/camera/catalogue.h"
#include "profiles/camera/profile_info.h"
#include "profiles/records/message_pack.h"

namespace velumbra::camera {
namespace {

using nlohmann::json;

// Goes through real MessagePack bytes instead of comparing JSON values, so a number that changes
// its type or width in the encoding would be noticed.
template <typename Record>
Record round_trip(const Record& record) {
  json value;
  record.dump(value);
  return Record(network::from_message_pack(network::to_message_pack(value)));
}

// Lists the keys a default record writes. The JSON library keeps object members sorted by key, so
// the result does not depend on the order of assignments in dump.
template <typename Record>
std::vector<std::string> dumped_keys() {
  json value;
  Record{}.dump(value);
  std::vector<std::string> keys;
  for (const auto& [key, member] : value.items()) keys.push_back(key);
  return keys;
}

// A value that is not an object is treated like an object without members and does not throw. The
// flags are checked separately because their defaults differ: photo and video are on, published is
// off.
TEST(CameraRecords, NonObjectsAndEmptyObjectsGiveDefaults) {
  for (const json& value : {json(), json::array({1, 2}), json("text"), json::object()}) {
    EXPECT_EQ(Vendor(value), Vendor{}) << value.dump();
    EXPECT_EQ(Model(value), Model{}) << value.dump();
    EXPECT_EQ(Format(value).revision, 1) << value.dump();
    EXPECT_EQ(References(value), References{}) << value.dump();
    const ProfileInfo profile(value);
    EXPECT_EQ(profile, ProfileInfo{}) << value.dump();
    EXPECT_TRUE(profile.is_photo_enabled);
    EXPECT_TRUE(profile.is_video_enabled);
    EXPECT_FALSE(profile.is_published);
  }
}

// Conversions between number types are allowed where the value fits: 2.9 is cut to 2, and true
// becomes 1. Text is never parsed as a number, and a number is not accepted as a flag.
TEST(CameraRecords, ConversionsFollowTheJsonLibrary) {
  EXPECT_EQ(Format(json{{"revision", 2.9}}).revision, 2);
  EXPECT_EQ(Format(json{{"revision", true}}).revision, 1);
  EXPECT_EQ(ProfileInfo(json{{"file_size", 7.0}}).file_size, 7u);
  EXPECT_TRUE(Model(json{{"formats", json::array()}}).formats.empty());
  EXPECT_EQ(ProfileInfo(json{{"caption", "c"}}).id, "");

  EXPECT_THROW(Format(json{{"revision", "2"}}), json::type_error);
  // Numbers the field cannot hold are the record's decode error, never a wrapped or undefined value.
  for (const json& revision : {json(std::numeric_limits<double>::infinity()), json(1e300), json(3000000000u)})
    EXPECT_THROW(Format(json{{"revision", revision}}), std::out_of_range) << revision.dump();
  EXPECT_THROW(ProfileInfo(json{{"revision", -1e300}}), std::out_of_range);
  EXPECT_THROW(ProfileInfo(json{{"file_size", -1}}), std::out_of_range);
  EXPECT_THROW(ProfileInfo(json{{"is_published", 1}}), json::type_error);
  EXPECT_THROW(Model(json{{"formats", "x"}}), json::type_error);
  EXPECT_THROW(Model(json{{"formats", json::array({"a", 1})}}), json::type_error);
  EXPECT_THROW(Vendor(json{{"name", 3}}), json::type_error);
  // The wrong type sits in a vendor inside the document, so a failure in one element fails the
  // whole document instead of dropping that element.
  EXPECT_THROW(References(json{{"camera_vendors", json::array({json{{"id", 1}}})}}),
               json::type_error);
}

// The lists of a document are read leniently: arrays by element, objects by member value, null as
// nothing, and any other value as a single element.
TEST(CameraRecords, ReferencesWalkArraysObjectsAndSingleValues) {
  const json document = {
      {"camera_models", {{"b", {{"id", "m2"}}}, {"a", {{"id", "m1"}}}}},
      {"camera_formats", json::array({json{{"id", "f1"}}, 5})},
      {"camera_vendors", nullptr},
  };
  const References references(document);
  EXPECT_TRUE(references.camera_vendors.empty());
  ASSERT_EQ(references.camera_models.size(), 2u);
  EXPECT_EQ(references.camera_models[0].id, "m1");  // members come in key order
  EXPECT_EQ(references.camera_models[1].id, "m2");
  ASSERT_EQ(references.camera_formats.size(), 2u);
  EXPECT_EQ(references.camera_formats[1], Format{});  // a non-object element adds defaults

  // A single value is walked once; an object's members are the elements, even a lone record's.
  EXPECT_EQ(References(json{{"camera_vendors", "x"}}).camera_vendors,
            std::vector<Vendor>(1));
  // The object has two members, id and name, so the walk meets the strings "v" and "n". Neither is
  // an object, so each gives a default Vendor, two in total.
  EXPECT_EQ(References(json{{"camera_vendors", json{{"id", "v"}, {"name", "n"}}}}).camera_vendors,
            std::vector<Vendor>(2));

  // Empty lists are written as empty arrays, not as null or left out.
  json empty;
  References{}.dump(empty);
  EXPECT_EQ(empty, (json{{"camera_vendors", json::array()},
                         {"camera_models", json::array()},
                         {"camera_formats", json::array()}}));
}

// Fields get values unlike their defaults, because a field forgotten in dump or in the constructor
// would otherwise go unnoticed by the comparison.
TEST(CameraRecords, RoundTripEveryRecord) {
  Vendor vendor;
  vendor.id = "arri";
  vendor.name = "ARRI";
  vendor.caption = "Arri";
  vendor.description = "Munich";
  EXPECT_EQ(round_trip(vendor), vendor);

  Model model;
  model.id = "alexa-35";
  model.name = "ALEXA 35";
  model.caption = "Alexa 35";
  model.description = "super 35";
  model.formats = {"logc4", "logc3"};
  model.vendor_id = "arri";
  EXPECT_EQ(round_trip(model), model);

  Format format;
  format.id = "logc4";
  format.revision = -3;
  format.vendor_id = "arri";
  format.types = {"log", "wide gamut"};
  format.name = "LogC4";
  format.description = "d";
  EXPECT_EQ(round_trip(format), format);

  ProfileInfo profile;
  profile.id = "arri-alexa35-logc4";
  profile.url = "u";
  // Needs more than 32 bits (1099511627779), so narrowing anywhere on the way would change it.
  profile.file_size = (uint64_t{1} << 40) + 3;
  profile.revision = 12;
  profile.updated_at = -1000;  // before 1970
  profile.local_path = "p";
  profile.caption = "c";
  profile.description = "d";
  profile.author = "a";
  profile.maintainer = "m";
  profile.tags = "t";
  profile.is_published = true;
  profile.is_photo_enabled = false;
  profile.vendor_id = "arri";
  profile.model_id = "alexa-35";
  profile.format_id = "logc4";
  EXPECT_EQ(round_trip(profile), profile);

  References references;
  // The same vendor twice: the records keep duplicates as they are, and choosing between them is
  // left to the storage.
  references.camera_vendors = {vendor, vendor};
  references.camera_models = {model};
  references.camera_formats = {format};
  EXPECT_EQ(round_trip(references), references);
}

// A renamed, added or dropped field changes these lists. Byte order places file_size before
// format_id, for instance, because "i" sorts before "o".
TEST(CameraRecords, BlobKeysComeInByteOrder) {
  EXPECT_EQ(dumped_keys<Vendor>(),
            (std::vector<std::string>{"caption", "description", "id", "name"}));
  EXPECT_EQ(dumped_keys<Model>(), (std::vector<std::string>{"caption", "description", "formats",
                                                            "id", "name", "vendor_id"}));
  EXPECT_EQ(dumped_keys<Format>(), (std::vector<std::string>{"description", "id", "name",
                                                             "revision", "types", "vendor_id"}));
  EXPECT_EQ(dumped_keys<ProfileInfo>(),
            (std::vector<std::string>{"author", "caption", "description", "file_size",
                                      "format_id", "id", "is_photo_enabled", "is_published",
                                      "is_video_enabled", "local_path", "maintainer", "model_id",
                                      "revision", "tags", "updated_at", "url", "vendor_id"}));
}

// Fixes the stored form byte for byte and reads it back. Empty strings are written out, not
// omitted, so even a default vendor has all four members.
TEST(CameraRecords, EmptyVendorBlobBytes) {
  json value;
  Vendor{}.dump(value);
  const std::vector<uint8_t> expected = {
      0x84,                                                            // map of four
      0xa7, 'c', 'a', 'p', 't', 'i', 'o', 'n', 0xa0,                   // "caption": ""
      0xab, 'd', 'e', 's', 'c', 'r', 'i', 'p', 't', 'i', 'o', 'n', 0xa0,  // "description": ""
      0xa2, 'i', 'd', 0xa0,                                            // "id": ""
      0xa4, 'n', 'a', 'm', 'e', 0xa0,                                  // "name": ""
  };
  EXPECT_EQ(network::to_message_pack(value), expected);
  EXPECT_EQ(Vendor(network::from_message_pack(expected)), Vendor{});
}

}  // namespace
}  // namespace velumbra::camera
