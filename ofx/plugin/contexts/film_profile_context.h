#pragma once
// The film stock: a choice of the film profiles in the user's catalogue, a push/pull correction
// and the stage's switch. The choice is positional (option i is the catalogue's profile at
// position i), and positions move when the catalogue changes, so the context keeps the low 32
// bits of the chosen profile's id hash beside it, saved with the project, and chooses by them
// whenever it rebuilds the list: on creation, on a reopened project, and after the profile
// fetcher has run.

#include <string>

#include "ofx/plugin/table_context.h"

namespace velumbra::platform::film {
class ProfileStorage;
}

namespace velumbra::ofx {

class FilmProfileContext : public TableContext {
 public:
  FilmProfileContext(plugin::Group first, plugin::Group second, const std::shared_ptr<platform::User>& user,
                     OFX::ImageEffect* effect);

  static const table::Table& table();

  // A choice of "profileList", whatever made it, keeps the hash of the profile now at that place.
  State changed_param(State state, const OFX::InstanceChangedArgs& args, const std::string& name) override;
  // Rebuilds the list: the profile fetcher may have changed the catalogue.
  State update_selectors(State state, const OFX::InstanceChangedArgs& args, const std::string& name) override;
  // Push/Pull and Enable, and the stock at the list's place while it is the kept one; otherwise
  // the stock the state came with stays.
  State update_state(State state, const OFX::RenderArguments& args) override;

  // Fills the list from the catalogue in its order and chooses the kept profile again; a fresh
  // instance, which keeps none, gets the default stock. An empty catalogue gives one disabled
  // entry that points at the download button, which is shown for it alone.
  void update_profile_selector();

 private:
  platform::film::ProfileStorage* storage() const;
  // Whether `id` is the profile the instance keeps. Nothing is kept while the list has been
  // empty since the instance was made: then no stock is, whatever the catalogue gained since.
  bool is_chosen(const std::string& id) const;

  OFX::ChoiceParam* list_;
  OFX::IntParam* hash_;
  OFX::PushButtonParam* download_;
};

}  // namespace velumbra::ofx
