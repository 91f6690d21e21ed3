#pragma once
// An effect context whose parameters are a table (param_table.h): describe declares each declared
// group and its rows in table order, the constructor fetches every row's handle, and update_state
// folds each row into its state field. A row the host lacks keeps a null handle: its field stays
// as it came (a switch marked off_if_absent turns its stage off).

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ofx/plugin/effect_context.h"
#include "ofx/plugin/param_table.h"

namespace velumbra::ofx {

class TableContext : public EffectContext {
 public:
  TableContext(table::Table table, plugin::Group first, plugin::Group second,
               const std::shared_ptr<platform::User>& user, OFX::ImageEffect* effect);

  void describe(OFX::PageParamDescriptor& page, OFX::ImageEffectDescriptor& descriptor,
                OFX::ContextEnum context) override;
  State update_state(State state, const OFX::RenderArguments& args) override;

  const table::Table& get_table() const { return table_; }

 protected:
  // The fetched handle of a row by name; null when the host lacks it or no row of that kind has
  // that name.
  OFX::DoubleParam* slider(std::string_view name) const;
  OFX::BooleanParam* checkbox(std::string_view name) const;
  OFX::ChoiceParam* choice(std::string_view name) const;
  OFX::IntParam* integer(std::string_view name) const;
  OFX::PushButtonParam* button(std::string_view name) const;
  // An id choice's handle: a StrChoiceParam or, on a host without string choices, a ChoiceParam.
  OFX::Param* id_choice(std::string_view name) const { return handle(name, table::Kind::id_choice); }
  OFX::StringParam* text_param(std::string_view name) const;
  // The options of an id choice, the first its default; none unless the context lists some. The
  // describe-only copy is asked at describe time, an instance copy whenever its row is read.
  virtual std::vector<table::IdOption> id_options(std::string_view name) const;
  // The id chosen in an id choice at `time`; empty without its handle or for a plain choice's
  // index outside the options.
  std::string chosen_option_id(std::string_view name, double time) const;
  // Folds every row into its field, as update_state does at `time`.
  void fold_rows(State& state, double time) const;
  // Sets every present member of a gang but the leader to the leader's value.
  static void align(std::span<OFX::DoubleParam* const> gang, const OFX::DoubleParam* leader, double value);

 private:
  void describe_row(const table::Param& row, State& defaults, OFX::PageParamDescriptor& page,
                    OFX::ImageEffectDescriptor& descriptor, OFX::GroupParamDescriptor& group) const;
  OFX::Param* handle(std::string_view name, table::Kind kind) const;
  OFX::Param* fetch_id_choice(const std::string& name) const;

  table::Table table_;
  std::vector<OFX::Param*> handles_;  // one per row, in row order
};

}  // namespace velumbra::ofx
