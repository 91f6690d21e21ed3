// What a host sees of the film profile context: its rows on the page before the grain, a list
// filled from the user's film catalogue in its order (or one disabled entry that points at the
// download button while the catalogue is empty), the default stock on a fresh instance, and the
// chosen stock kept by its id hash through a reopened project, whatever the catalogue gained or
// lost meanwhile.

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <set>
#include <string>
#include <vector>

#include "core/string_hash.h"
#include "ofx/plugin/tests/film_host.h"
#include "ofxImageEffect.h"

namespace velumbra::ofx::testing {
namespace {

using FilmProfileTest = FilmHostTest;

constexpr const char* standard_id = "kodak-vision3-250d";

// The 32 bits of the id's hash the host keeps, as the integer it holds.
double kept_hash(const std::string& id) { return static_cast<int32_t>(static_cast<uint32_t>(string_hash(id))); }

TEST_F(FilmProfileTest, DeclaresTheFilmRowsOnThePageBeforeTheGrain) {
  const host::Effect& effect = described();
  std::vector<std::string> groups, names;
  std::set<std::string> unique;
  for (const auto& param : effect.params().params()) {
    if (param->type() == kOfxParamTypeGroup) groups.push_back(param->name());
    EXPECT_TRUE(unique.insert(param->name()).second) << param->name() << " declared twice";
  }
  EXPECT_EQ(groups, (std::vector<std::string>{"profilesGroup", "grainGroup"}));
  const host::Param* page = effect.params().find("main_page");
  ASSERT_TRUE(page);
  const std::vector<std::string> children = page->props().get_strings(kOfxParamPropPageChild);
  ASSERT_GE(children.size(), 7u);
  EXPECT_EQ(std::vector<std::string>(children.begin(), children.begin() + 7),
            (std::vector<std::string>{"instanceId", "updatedAt", "profileList", "filmDownloadButton", "profileHash",
                                      "indexISO", "profileEnabled"}));

  const ParamExpectation expected[] = {
      {"profilesGroup", kOfxParamTypeGroup, same("Film"), "Velumbra Film Profiles", {}, {}, {}},
      {"instanceId", kOfxParamTypeInteger, same("ID"), "", 0, {}, {}, true},
      {"profileList", kOfxParamTypeChoice, same("Profile"), "Choose Film Profile", 0, {}, {}},
      // Shown once an instance finds the catalogue empty.
      {"filmDownloadButton", kOfxParamTypePushButton, same("Download Profiles"), "", {}, {}, {}, true},
      {"profileHash", kOfxParamTypeInteger, same("Current Film Hash"), "", 0, {}, {}, true},
      {"indexISO", kOfxParamTypeDouble, same("Push/Pull (Ev)"), "Apply Film Pull/Push Correction", 0, {{-2, 2}},
       0.01},
      {"profileEnabled", kOfxParamTypeBoolean, same("Enable"), "", 1, {}, {}},
  };
  for (const ParamExpectation& e : expected) {
    SCOPED_TRACE(e.name);
    const host::Param* param = effect.params().find(e.name);
    ASSERT_TRUE(param);
    expect_param(*param, e);
  }
  struct Flags {
    const char* name;
    int persistent, animates, evaluates;
  };
  // The list's index names another stock once the catalogue changes; the hash of the chosen one is kept.
  for (const Flags& f : {Flags{"instanceId", 1, 1, 0}, Flags{"updatedAt", 1, 1, 0}, Flags{"profileList", 0, 0, 1},
                         Flags{"profileHash", 1, 0, 1}, Flags{"indexISO", 1, 1, 1}, Flags{"profileEnabled", 1, 0, 1}}) {
    SCOPED_TRACE(f.name);
    const host::PropertySet& props = effect.params().find(f.name)->props();
    EXPECT_EQ(props.get_int(kOfxParamPropPersistant), f.persistent);
    EXPECT_EQ(props.get_int(kOfxParamPropAnimates), f.animates);
    EXPECT_EQ(props.get_int(kOfxParamPropEvaluateOnChange), f.evaluates);
  }
  for (const char* id : {"instanceId", "profileHash"}) {
    const host::PropertySet& props = effect.params().find(id)->props();
    EXPECT_EQ(props.get_int(kOfxParamPropMin), INT_MIN) << id;
    EXPECT_EQ(props.get_int(kOfxParamPropMax), INT_MAX) << id;
  }
  const host::PropertySet& stamp = effect.params().find("updatedAt")->props();
  EXPECT_EQ(stamp.get_string(kOfxParamPropDoubleType), kOfxParamDoubleTypeAbsoluteTime);
  EXPECT_EQ(stamp.get_int(kOfxParamPropSecret), 1);
  EXPECT_EQ(stamp.get_double(kOfxParamPropMin), 0);
  EXPECT_EQ(stamp.get_double(kOfxParamPropMax), DBL_MAX);
  EXPECT_EQ(stamp.get_string(kOfxPropLabel), "Updated At");
}

TEST_F(FilmProfileTest, EmptyCatalogueOffersOneDisabledUpdateEntry) {
  auto instance = make_instance();
  ASSERT_TRUE(instance);
  // A reopened project rebuilds the list from the same empty catalogue: still exactly one entry.
  auto reopened = plugin_->reopen_instance(*instance);
  ASSERT_TRUE(reopened) << reopened.error().message();
  for (host::Instance* seen : {instance.get(), reopened->get()}) {
    EXPECT_EQ(options(*seen), std::vector<std::string>{"Update Profiles"});
    EXPECT_EQ(property(*seen, "profileList", kOfxParamPropEnabled), 0);
    EXPECT_EQ(seen->effect().params().find("profileList")->props().get_string(kOfxParamPropHint),
              "Check updates to download profiles");
    EXPECT_EQ(property(*seen, "filmDownloadButton", kOfxParamPropSecret), 0);
    EXPECT_EQ(value_of(*seen, "profileHash"), 0) << "the entry holds no stock";
  }
}

TEST_F(FilmProfileTest, FreshInstanceListsTheCatalogueAndChoosesTheDefaultStock) {
  struct Case {
    std::vector<std::string> ids;  // added in this order; listed in id order
    std::vector<std::string> listed;
    int chosen;        // the value and the default
    std::string kept;  // the id whose hash the instance keeps
  };
  const Case cases[] = {
      {{"zz-film", standard_id, "agfa-vista-200"}, {"agfa-vista-200", standard_id, "zz-film"}, 1, standard_id},
      // Without the default stock the declared option 0 stands, and is kept.
      {{"zz-film", "agfa-vista-200"}, {"agfa-vista-200", "zz-film"}, 0, "agfa-vista-200"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ids.size());
    use_new_catalogue();
    for (const std::string& id : c.ids) add_stock(id);
    auto instance = make_instance();
    ASSERT_TRUE(instance);
    std::vector<std::string> captions;
    for (const std::string& id : c.listed) captions.push_back(caption(id));
    EXPECT_EQ(options(*instance), captions);
    EXPECT_EQ(value_of(*instance, "profileList"), c.chosen);
    EXPECT_EQ(instance->effect().params().find("profileList")->default_value().numbers[0], c.chosen);
    EXPECT_EQ(value_of(*instance, "profileHash"), kept_hash(c.kept));
    EXPECT_EQ(property(*instance, "profileList", kOfxParamPropEnabled), 1);
    EXPECT_EQ(instance->effect().params().find("profileList")->props().get_string(kOfxParamPropHint),
              "Choose Film Profile");
    EXPECT_EQ(property(*instance, "filmDownloadButton", kOfxParamPropSecret), 1);
  }
}

TEST_F(FilmProfileTest, ChoosingAStockKeepsItsHash) {
  add_stock("agfa-vista-200");
  add_stock(standard_id);
  add_stock("zz-film");
  auto instance = make_instance();
  ASSERT_TRUE(instance);
  set(*instance, {{"profileList", "2"}});
  EXPECT_EQ(value_of(*instance, "profileHash"), kept_hash("zz-film"));
  set(*instance, {{"profileList", caption("agfa-vista-200")}});
  EXPECT_EQ(value_of(*instance, "profileHash"), kept_hash("agfa-vista-200"));
}

// A project reopened after the catalogue changed: the list is built anew, and the kept hash, not
// the old index, says which stock is chosen.
TEST_F(FilmProfileTest, ReopenedProjectKeepsTheStockWhereverTheCatalogueMovedIt) {
  // SQL text in an id stays a value: it is listed, chosen and found again like any other.
  const std::string odd_id = R"(o'neil-"film"; DROP TABLE profiles; --)";
  add_stock(standard_id);
  add_stock(odd_id);
  add_stock("zz-film");
  auto saved = make_instance();
  ASSERT_TRUE(saved);
  set(*saved, {{"profileList", caption(odd_id)}, {"indexISO", "1.5"}, {"profileEnabled", "false"}});
  ASSERT_EQ(value_of(*saved, "profileList"), 1);

  add_stock("aaa-film");  // listed first: every later stock moves one place on
  auto reopened = plugin_->reopen_instance(*saved);
  ASSERT_TRUE(reopened) << reopened.error().message();
  EXPECT_EQ(options(**reopened), (std::vector<std::string>{caption("aaa-film"), caption(standard_id), caption(odd_id),
                                                           caption("zz-film")}));
  EXPECT_EQ(value_of(**reopened, "profileList"), 2);
  EXPECT_EQ(value_of(**reopened, "profileHash"), kept_hash(odd_id));
  EXPECT_EQ(value_of(**reopened, "indexISO"), 1.5);
  EXPECT_EQ(value_of(**reopened, "profileEnabled"), 0);
  EXPECT_EQ(catalogue_->film_storage()->get_ids(-1).size(), 4u);
}

TEST_F(FilmProfileTest, AKeptStockTheCatalogueNoLongerListsIsChosenAgainOnceItIsBack) {
  add_stock("agfa-vista-200");
  add_stock(standard_id);
  add_stock("zz-film");
  auto saved = make_instance();
  ASSERT_TRUE(saved);
  set(*saved, {{"profileList", caption("zz-film")}});

  withdraw("zz-film", 2);
  auto without = plugin_->reopen_instance(*saved);
  ASSERT_TRUE(without) << without.error().message();
  EXPECT_EQ(options(**without), (std::vector<std::string>{caption("agfa-vista-200"), caption(standard_id)}));
  EXPECT_EQ(value_of(**without, "profileHash"), kept_hash("zz-film")) << "not replaced by the default's";

  republish("zz-film", 3);
  auto back = plugin_->reopen_instance(**without);
  ASSERT_TRUE(back) << back.error().message();
  EXPECT_EQ(value_of(**back, "profileList"), 2);
  EXPECT_EQ(value_of(**back, "profileHash"), kept_hash("zz-film"));
}

}  // namespace
}  // namespace velumbra::ofx::testing
