#pragma once
// Gate weave: the amplitudes, period and strength of the frame's random wander in the gate, and
// the zoom that keeps the moved frame covering the output.

#include "ofx/plugin/table_context.h"

namespace velumbra::ofx {

class GateWeaveContext : public TableContext {
 public:
  GateWeaveContext(plugin::Group first, plugin::Group second, const std::shared_ptr<platform::User>& user,
                   OFX::ImageEffect* effect);

  static const table::Table& table();

  State update_state(State state, const OFX::RenderArguments& args) override;

 private:
  OFX::DoubleParam* offset_ = nullptr;
  OFX::DoubleParam* offset_y_ = nullptr;
};

}  // namespace velumbra::ofx
