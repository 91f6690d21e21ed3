#pragma once
// The film bundle over a film catalogue of each test's own: the plug-in's per-user folder is a
// link to the test's catalogue fixture, pointed anew before every test, and the LUT settings of
// the fixture containers (the test keys) are in the keys.json it reads at load.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "lut/container/testing/lut_container_builder.h"
#include "ofx/plugin/tests/context_host.h"
#include "profiles/testing/catalogue_fixture.h"

namespace velumbra::ofx::testing {

inline const char* const film_bundle = VELUMBRA_FILM_BUNDLE;

// Red offsets (in 8-bit steps) of a fixture stock's identity LUTs: the rated one alone, or rated,
// pulled and pushed.
using StockLuts = std::vector<int>;

class FilmHostTest : public BundleHostTest<&film_bundle> {
 protected:
  static void SetUpTestSuite() {
    // The containers this process writes are enciphered with the test keys; the plug-in reads
    // the same ones from keys.json.
    velumbra::testing::install_test_keys();
    keys_folder_ = std::make_unique<velumbra::testing::CatalogueFixture>();
    velumbra::testing::write_test_keys_file(keys_folder_->dir() + "/keys.json");
    point_storage_at(keys_folder_->dir());
    BundleHostTest::SetUpTestSuite();
  }
  static void TearDownTestSuite() {
    BundleHostTest::TearDownTestSuite();
    std::filesystem::remove(storage_root() / effect_id);
    keys_folder_.reset();
  }
  void SetUp() override {
    BundleHostTest::SetUp();
    use_new_catalogue();
  }

  // An empty catalogue in place of the test's one.
  void use_new_catalogue() {
    catalogue_ = std::make_unique<velumbra::testing::CatalogueFixture>();
    point_storage_at(catalogue_->dir());
  }

  // Lists a published stock with its container.
  void add_stock(const std::string& id, const StockLuts& luts = {0}) {
    catalogue_->add_film(catalogue_->film_profile(id));
    write_container(id, luts);
  }
  // A later revision that is not published: the catalogue lists the stock no more, and its
  // container stays as it was.
  void withdraw(const std::string& id, int revision) {
    auto profile = catalogue_->film_profile(id, revision);
    profile.is_published = false;
    profile.local_path.clear();
    catalogue_->add_film(profile);
  }
  void republish(const std::string& id, int revision, const StockLuts& luts = {0}) {
    catalogue_->add_film(catalogue_->film_profile(id, revision));
    write_container(id, luts);
  }

  static std::string caption(const std::string& id) { return id + " caption"; }

  static std::vector<std::string> options(host::Instance& instance) {
    return instance.effect().params().find("profileList")->props().get_strings(kOfxParamPropChoiceOption);
  }
  static int property(host::Instance& instance, const char* name, const char* property) {
    return instance.effect().params().find(name)->props().get_int(property);
  }

  std::unique_ptr<velumbra::testing::CatalogueFixture> catalogue_;

 private:
  void write_container(const std::string& id, const StockLuts& luts) const {
    velumbra::testing::LutContainerBuilder builder(velumbra::testing::LutContainerKind::film);
    builder.attribute("nsid", id);
    for (int red : luts) builder.payload(velumbra::testing::square_lut_png(4, red));
    builder.write(catalogue_->film_lut_path(id), velumbra::testing::test_keys().key);
  }

  static void point_storage_at(const std::string& dir) {
    const std::filesystem::path link = storage_root() / effect_id;
    std::filesystem::create_directories(storage_root());
    std::filesystem::remove(link);
    std::filesystem::create_directory_symlink(dir, link);
  }

  static inline std::unique_ptr<velumbra::testing::CatalogueFixture> keys_folder_;
};

}  // namespace velumbra::ofx::testing
