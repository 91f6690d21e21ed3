#pragma once
// The input stage: what the source clip is. Its colour space (one of the input stream spaces),
// and for camera footage a camera profile chosen in three levels (vendor, model, profile) from
// the camera catalogue, with an exposure trim; then the chromatic-aberration reduction
// (defringe). The source and camera block come with their own bit of the first mask, the defringe
// block with another.
//
// The camera lists are rebuilt from the catalogue whenever they are shown; what a project keeps
// is the source's id and three hidden ids (vendor, model, profile), from which they are rebuilt.

#include <string>
#include <string_view>
#include <vector>

#include "engine/input/stream_input.h"
#include "ofx/plugin/table_context.h"

namespace velumbra::ofx {

class InputContext : public TableContext {
 public:
  InputContext(plugin::Group first, plugin::Group second, const std::shared_ptr<platform::User>& user,
               OFX::ImageEffect* effect);

  static const table::Table& table();

  void describe(OFX::PageParamDescriptor& page, OFX::ImageEffectDescriptor& descriptor,
                OFX::ContextEnum context) override;
  State changed_param(State state, const OFX::InstanceChangedArgs& args, const std::string& name) override;
  // Refills the camera lists from the catalogue, which the profile fetcher may have changed.
  State update_selectors(State state, const OFX::InstanceChangedArgs& args, const std::string& name) override;
  State update_state(State state, const OFX::RenderArguments& args) override;

  // The stream space chosen at `time`; the list's default (Rec.709) for a source this host does
  // not offer or without the source parameter.
  const _VLBR_StreamSpace_& get_space(double time) const;

 protected:
  std::vector<table::IdOption> id_options(std::string_view name) const override;

 private:
  // Shows the camera lists for the saved ids while the source is the camera entry, else empties
  // and disables them.
  void update_profile_selector(double time);
  std::string saved_id(std::string_view name) const;
  void store_id(std::string_view name, const std::string& id) const;

  // Built when the list is needed: the describe-only copy exists before the load action decides
  // which spaces this host offers, so its describe builds the list anew.
  processor::StreamInput sources_;
};

}  // namespace velumbra::ofx
