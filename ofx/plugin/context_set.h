#pragma once
// Which effect contexts exist for a feature-group mask, and the three orders in which they are
// visited: creation (factory and instance alike), the list order of every pass over an
// instance's contexts, and the describe order (the order of the parameter groups on the page).

#include <array>
#include <memory>
#include <vector>

#include "ofx/plugin/effect_context.h"

namespace velumbra::ofx {

// In creation order.
enum class ContextKind {
  input,
  film_profile,
  film_expand,
  film_print,
  false_color,
  grain,
  halation,
  bloom,
  vignette,
  film_breath,
  gate_weave,
  output,
  export_options,
  blur,
};
inline constexpr size_t context_kind_count = 14;

using ContextOrder = std::array<ContextKind, context_kind_count>;

inline constexpr ContextOrder creation_order{
    ContextKind::input,      ContextKind::film_profile, ContextKind::film_expand, ContextKind::film_print,
    ContextKind::false_color, ContextKind::grain,       ContextKind::halation,    ContextKind::bloom,
    ContextKind::vignette,   ContextKind::film_breath,  ContextKind::gate_weave,  ContextKind::output,
    ContextKind::export_options, ContextKind::blur,
};
inline constexpr ContextOrder list_order{
    ContextKind::input,      ContextKind::film_profile, ContextKind::film_expand, ContextKind::film_print,
    ContextKind::halation,   ContextKind::bloom,        ContextKind::grain,       ContextKind::vignette,
    ContextKind::film_breath, ContextKind::gate_weave,  ContextKind::blur,        ContextKind::false_color,
    ContextKind::output,     ContextKind::export_options,
};
inline constexpr ContextOrder describe_order{
    ContextKind::input,      ContextKind::film_profile, ContextKind::film_expand, ContextKind::film_print,
    ContextKind::grain,      ContextKind::halation,     ContextKind::bloom,       ContextKind::vignette,
    ContextKind::film_breath, ContextKind::gate_weave,  ContextKind::false_color, ContextKind::output,
    ContextKind::export_options, ContextKind::blur,
};

// The mask test of a kind: its own bit, or any bit at all for the film print context. A mask
// creates exactly the contexts it selects.
bool selects(ContextKind kind, plugin::Group first);

class ContextSet {
 public:
  // Creates the contexts the first mask selects, in creation order; `effect` null makes the
  // describe-only copies.
  ContextSet(plugin::Group first, plugin::Group second, const std::shared_ptr<platform::User>& user,
             OFX::ImageEffect* effect);

  // Empty when the mask created none of that kind.
  const std::shared_ptr<EffectContext>& get(ContextKind kind) const { return holders_[static_cast<size_t>(kind)]; }
  // The 14 holders in `order`; absent contexts are empty entries.
  std::vector<std::shared_ptr<EffectContext>> in_order(const ContextOrder& order) const;

 private:
  std::array<std::shared_ptr<EffectContext>, context_kind_count> holders_;
};

}  // namespace velumbra::ofx
