/*
 * Decides which effect contexts a feature-group mask calls for, creates them and hands them out in
 * a requested order. The constructor walks the creation order, asks selects about each kind and
 * stores what make returns in the slot given by the kind's enumerator value. Because storage
 * follows the enumerator and not the creation order, in_order can list the same objects in a
 * different sequence without creating anything.
 */
#include "ofx/plugin/context_set.h"

#include "ofx/plugin/contexts/bloom_context.h"
#include "ofx/plugin/contexts/blur_context.h"
#include "ofx/plugin/contexts/export_context.h"
#include "ofx/plugin/contexts/false_color_context.h"
#include "ofx/plugin/contexts/film_breath_context.h"
#include "ofx/plugin/contexts/film_expand_context.h"
#include "ofx/plugin/contexts/film_print_context.h"
#include "ofx/plugin/contexts/film_profile_context.h"
#include "ofx/plugin/contexts/gate_weave_context.h"
#include "ofx/plugin/contexts/grain_context.h"
#include "ofx/plugin/contexts/halation_context.h"
#include "ofx/plugin/contexts/input_context.h"
#include "ofx/plugin/contexts/output_context.h"
#include "ofx/plugin/contexts/vignette_context.h"

namespace velumbra::ofx {

namespace {

using namespace plugin::group;

// Maps a kind to the mask bits that select it. A new kind needs a case here and in make, as well
// as a place in the three orders and in the count.
plugin::Group bit_of(ContextKind kind) {
  switch (kind) {
    case ContextKind::input: return input;
    case ContextKind::film_profile: return film_profile;
    case ContextKind::film_expand: return film_expand;
    // All bits set, so the print context exists as soon as the first mask has any bit, while a
    // mask of zero selects nothing.
    case ContextKind::film_print: return ~plugin::Group{0};
    case ContextKind::false_color: return false_color;
    case ContextKind::grain: return grain;
    case ContextKind::halation: return halation;
    case ContextKind::bloom: return bloom;
    case ContextKind::vignette: return vignette;
    case ContextKind::film_breath: return film_breath;
    case ContextKind::gate_weave: return gate_weave;
    case ContextKind::output: return output;
    case ContextKind::export_options: return plugin::group::export_options;
    case ContextKind::blur: return blur;
  }
  // Reached only by a value outside the enumeration; with no default case above, compilers can
  // warn when a new enumerator is not handled.
  return 0;
}

// Both masks go to the context unchanged; the second plays no part in deciding whether it is
// created.
std::shared_ptr<EffectContext> make(ContextKind kind, plugin::Group first, plugin::Group second,
                                    const std::shared_ptr<platform::User>& user, OFX::ImageEffect* effect) {
  switch (kind) {
    case ContextKind::input: return std::make_shared<InputContext>(first, second, user, effect);
    case ContextKind::film_profile: return std::make_shared<FilmProfileContext>(first, second, user, effect);
    case ContextKind::film_expand: return std::make_shared<FilmExpandContext>(first, second, user, effect);
    case ContextKind::film_print: return std::make_shared<FilmPrintContext>(first, second, user, effect);
    case ContextKind::false_color: return std::make_shared<FalseColorContext>(first, second, user, effect);
    case ContextKind::grain: return std::make_shared<GrainContext>(first, second, user, effect);
    case ContextKind::halation: return std::make_shared<HalationContext>(first, second, user, effect);
    case ContextKind::bloom: return std::make_shared<BloomContext>(first, second, user, effect);
    case ContextKind::vignette: return std::make_shared<VignetteContext>(first, second, user, effect);
    case ContextKind::film_breath: return std::make_shared<FilmBreathContext>(first, second, user, effect);
    case ContextKind::gate_weave: return std::make_shared<GateWeaveContext>(first, second, user, effect);
    case ContextKind::output: return std::make_shared<OutputContext>(first, second, user, effect);
    case ContextKind::export_options: return std::make_shared<ExportContext>(first, second, user, effect);
    case ContextKind::blur: return std::make_shared<BlurContext>(first, second, user, effect);
  }
  // Leaves an empty holder, the same state as a kind that was not selected.
  return nullptr;
}

}  // namespace

// Tests only the first mask, and the constructor relies on this same function, so the answer and
// the contexts created cannot disagree.
bool selects(ContextKind kind, plugin::Group first) { return has(first, bit_of(kind)); }

ContextSet::ContextSet(plugin::Group first, plugin::Group second, const std::shared_ptr<platform::User>& user,
                       OFX::ImageEffect* effect) {
  // A kind that is not selected leaves its slot null. With only the grain bit set, film_print and
  // grain are created, in that order, and the other twelve slots stay empty.
  for (ContextKind kind : creation_order) {
    if (selects(kind, first)) holders_[static_cast<size_t>(kind)] = make(kind, first, second, user, effect);
  }
}

std::vector<std::shared_ptr<EffectContext>> ContextSet::in_order(const ContextOrder& order) const {
  std::vector<std::shared_ptr<EffectContext>> list;
  list.reserve(order.size());
  // Copies the shared pointer, so the list keeps its contexts alive on its own. Null entries are
  // kept, so position i always matches order[i]: in the grain example, list_order yields contexts
  // at positions 3 and 6, and callers must test each entry before using it.
  for (ContextKind kind : order) list.push_back(get(kind));
  return list;
}

}  // namespace velumbra::ofx
