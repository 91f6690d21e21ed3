// The fixture's packets must come out of Exiv2 under exactly the keys the containers look for.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "lut/container/testing/lut_container_builder.h"
#include "lut/container/xmp_parser.h"

namespace velumbra {
namespace {

using testing::LutContainerBuilder;
using testing::LutContainerKind;
using ::testing::ElementsAre;
using ::testing::Pair;

std::vector<std::pair<std::string, std::string>> decoded(const std::string& packet) {
  auto data = xmp::decode(packet);
  EXPECT_TRUE(data.has_value());
  std::vector<std::pair<std::string, std::string>> result;
  if (!data) return result;
  for (const auto& datum : *data) {
    result.emplace_back(datum.key, datum.value->toString());
  }
  return result;
}

TEST(XmpKeys, FixturePacketsYieldTheContainerKeys) {
  const std::string camera = LutContainerBuilder(LutContainerKind::camera)
                                 .attribute("nsid", "cam-1")
                                 .attribute("nscaption", "A & B <c>")
                                 .payload_text("QUJD")
                                 .packet({1}, std::vector<uint8_t>(8, 0));
  EXPECT_THAT(decoded(camera),
              ElementsAre(Pair("Xmp.Velumbra.clutAttributes.undo", "type=\"Seq\""),
                          Pair("Xmp.Velumbra.clutAttributes.undo[1]", "type=\"Struct\""),
                          Pair("Xmp.Velumbra.clutAttributes.undo[1]/rdf:nsid", "cam-1"),
                          Pair("Xmp.Velumbra.clutAttributes.undo[1]/rdf:nscaption", "A & B <c>"),
                          Pair("Xmp.Velumbra.mlutClutList.undo", "type=\"Seq\""),
                          Pair("Xmp.Velumbra.mlutClutList.undo[1]", "type=\"Struct\""),
                          Pair("Xmp.Velumbra.mlutClutList.undo[1]/rdf:clutList", "type=\"Seq\""),
                          Pair("Xmp.Velumbra.mlutClutList.undo[1]/rdf:clutList[1]", "QUJD"),
                          Pair("Xmp.Velumbra.mlutClutList.undo[1]/rdf:clutList[1]/?xml:lang", "x-default")));

  const std::string film = LutContainerBuilder(LutContainerKind::film)
                               .attribute("nsISOIndex", "250")
                               .payload_text("QUJD")
                               .payload_text("REVG")
                               .packet({1}, std::vector<uint8_t>(8, 0));
  const auto film_data = decoded(film);
  EXPECT_THAT(film_data, ::testing::Contains(Pair("Xmp.Velumbra.mlutAttributes.undo[1]/rdf:nsISOIndex", "250")));
  EXPECT_THAT(film_data, ::testing::Contains(Pair("Xmp.Velumbra.mlutClutList.undo[1]/rdf:clutList[2]", "REVG")));
}

TEST(XmpKeys, RejectedTextIsReportedAndLeavesTheParserUsable) {
  EXPECT_FALSE(xmp::decode("<x:xmpmeta><unclosed").has_value());
  const std::string packet =
      LutContainerBuilder(LutContainerKind::camera).attribute("nsid", "x").packet({1}, std::vector<uint8_t>(8, 0));
  EXPECT_EQ(decoded(packet).size(), 3u);
}

// The toolkit's start and release are process-wide; the camera and film caches decode on
// different threads.
TEST(XmpKeys, ConcurrentDecodesAreSerialised) {
  const std::string packet = LutContainerBuilder(LutContainerKind::film)
                                 .attribute("nsid", "film")
                                 .payload_text("QUJD")
                                 .packet({1}, std::vector<uint8_t>(8, 0));
  const size_t expected = decoded(packet).size();
  std::atomic<int> wrong{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 6; ++t) {
    threads.emplace_back([&] {
      for (int i = 0; i < 40; ++i) {
        const auto data = xmp::decode(packet);
        if (!data || data->size() != expected) ++wrong;
      }
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(wrong.load(), 0);
}

}  // namespace
}  // namespace velumbra
