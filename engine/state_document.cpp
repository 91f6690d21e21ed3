// The state preset document: the whole State as JSON, root object "state". The external LUT
// generator reads it, so member order, keys and class versions below are its format.

#include <exception>
#include <istream>
#include <iterator>
#include <ostream>
#include <set>
#include <string>
#include <typeindex>

#include "engine/preset_archive.h"
#include "engine/preset_json.h"
#include "engine/preset_resolver.h"
#include "engine/state.h"

namespace velumbra::preset_archive {

// Records whose first object in a document carries "cereal_class_version" 1; the records whose
// serialize takes a version and are not listed carry 0.
template <> constexpr std::uint32_t class_version<State> = 1;
template <> constexpr std::uint32_t class_version<State::Input> = 1;
// Camera::Exposure and ColorHead::Blending also take a version but have no entry here, so they
// carry 0 inside a Camera and a ColorHead that carry 1.
template <> constexpr std::uint32_t class_version<State::Camera> = 1;
template <> constexpr std::uint32_t class_version<State::FilmProfile> = 1;
template <> constexpr std::uint32_t class_version<State::Expand> = 1;
template <> constexpr std::uint32_t class_version<State::Print> = 1;
template <> constexpr std::uint32_t class_version<State::ColorHead> = 1;
template <> constexpr std::uint32_t class_version<State::Grain> = 1;
template <> constexpr std::uint32_t class_version<State::Bloom> = 1;
template <> constexpr std::uint32_t class_version<State::Halation> = 1;
template <> constexpr std::uint32_t class_version<State::Vignette> = 1;
template <> constexpr std::uint32_t class_version<State::FilmBreath> = 1;
template <> constexpr std::uint32_t class_version<State::GateWeave> = 1;
template <> constexpr std::uint32_t class_version<State::Output> = 1;
template <> constexpr std::uint32_t class_version<State::FalseColors> = 1;
template <> constexpr std::uint32_t class_version<State::Export> = 1;

}  // namespace velumbra::preset_archive

namespace velumbra {

using preset_archive::make_nvp;

// Unversioned records.

template <class Archive>
void serialize(Archive& ar, State::Limits& limits) {
  // The output range belongs to the code, not to the user's settings.
  ar(make_nvp("value", limits.value), make_nvp("min", limits.min), make_nvp("max", limits.max));
}

// One serialize serves both directions: a Writer copies the fields out, a Reader fills them in.
// The argument order is the key order of the written document, while reading finds each member by
// its key.
template <class Archive>
void serialize(Archive& ar, State::Threshold& threshold) {
  ar(make_nvp("upper_value", threshold.upper_value), make_nvp("min", threshold.min),
     make_nvp("max", threshold.max));
}

template <class Archive>
void serialize(Archive& ar, State::Clipping& clipping) {
  ar(make_nvp("low", clipping.low), make_nvp("high", clipping.high));
}

template <class Archive>
void serialize(Archive& ar, State::MaskView& mask_view) {
  ar(make_nvp("mode", mask_view.mode), make_nvp("level", mask_view.level));
}

// The keys come from the position in the call. Swapping x and y would still read existing
// documents without an error, but would exchange the two coordinates.
template <class Archive>
void serialize(Archive& ar, State::Position::Coord& coord) {
  ar(coord.x, coord.y);  // unnamed: value0, value1
}

template <class Archive>
void serialize(Archive& ar, State::Position& position) {
  ar(make_nvp("coord", position.coord), make_nvp("in_progress", position.in_progress));
}

template <class Archive>
void serialize(Archive& ar, State::Grain::CanvasSize& size) {
  ar(make_nvp("width", size.width), make_nvp("height", size.height));
}

template <class Archive>
void serialize(Archive& ar, State::Halation::Exposure& exposure) {
  ar(make_nvp("threshold", exposure.threshold), make_nvp("low", exposure.low),
     make_nvp("high", exposure.high));
}

template <class Archive>
void serialize(Archive& ar, State::Bloom::EdgesMask& mask) {
  ar(make_nvp("edge_radius", mask.edge_radius), make_nvp("edge_width", mask.edge_width),
     make_nvp("edge_strength", mask.edge_strength),
     make_nvp("details_radius", mask.details_radius));
}

template <class Archive>
void serialize(Archive& ar, State::Bloom::InverseMask& mask) {
  ar(make_nvp("edge_radius", mask.edge_radius));
}

template <class Archive>
void serialize(Archive& ar, State::Bloom::Emitter& emitter) {
  ar(make_nvp("thresholds", emitter.thresholds),
     make_nvp("diffusion_amount", emitter.diffusion_amount),
     make_nvp("brightness_amplify", emitter.brightness_amplify),
     make_nvp("inverse_mask", emitter.inverse_mask));
}

// As with Coord, position is the format: size lands under value0 and feather under value1. The
// feather is an object of its own, so its number sits at gradient, value1, value.
template <class Archive>
void serialize(Archive& ar, State::Vignette::Gradient& gradient) {
  ar(gradient.size, gradient.feather);  // unnamed: value0, value1
}

// The id is written as text so that the reader can look the profile up again; on reading, the
// id's hash replaces the stored one, while the path and folder hashes stay as read.
template <class Archive>
void save(Archive& ar, const State::CLutFile& file) {
  // The record holds only hashes, so the text is fetched from the shared table on the way out. A
  // reference whose id was never set is written with an empty id.
  ar(make_nvp("id", file.get_id()), make_nvp("is_exist", file.is_exist),
     make_nvp("normalize", file.normalize), make_nvp("id_hash", file.id_hash),
     make_nvp("path_hash", file.path_hash), make_nvp("cache_dir_hash", file.cache_dir_hash));
}

template <class Archive>
void load(Archive& ar, State::CLutFile& file) {
  std::string id;
  ar(make_nvp("id", id), make_nvp("is_exist", file.is_exist), make_nvp("normalize", file.normalize),
     make_nvp("id_hash", file.id_hash), make_nvp("path_hash", file.path_hash),
     make_nvp("cache_dir_hash", file.cache_dir_hash));
  // Has to come after the read, which has just put the document's id_hash in the record. An id of
  // "some_camera" stored beside an id_hash of 5 ends with the hash of "some_camera"; called
  // earlier, set_id would be undone by the 5. It also enters the text in the table, so get_id can
  // answer.
  file.set_id(id);
}

// Versioned records; the version is read back and not otherwise used.

template <class Archive>
void serialize(Archive& ar, State::Segment& segment, const std::uint32_t) {
  // The first Segment met while writing carries the version key and the later ones do not.
  // Reordering members in the records that contain segments therefore moves that key to another
  // object and changes the format.
  ar(make_nvp("value", segment.value), make_nvp("min", segment.min), make_nvp("max", segment.max));
}

// Same three keys as Segment, but a separate type, so the first Cut in a document gets a version
// key of its own.
template <class Archive>
void serialize(Archive& ar, State::Cut& cut, const std::uint32_t) {
  ar(make_nvp("value", cut.value), make_nvp("min", cut.min), make_nvp("max", cut.max));
}

// In a State the first curve reached is film_breath.exposure, which therefore holds the version
// beside impact; the curves of gate_weave, written later, hold impact alone.
template <class Archive>
void serialize(Archive& ar, State::TimeCurve& curve, const std::uint32_t) {
  ar(make_nvp("impact", curve.impact));
}

template <class Archive>
void serialize(Archive& ar, State::Camera::Exposure& exposure, const std::uint32_t) {
  ar(make_nvp("enabled", exposure.enabled), make_nvp("compensation", exposure.compensation),
     make_nvp("min", exposure.min), make_nvp("max", exposure.max),
     make_nvp("delim", exposure.delim));
}

template <class Archive>
void serialize(Archive& ar, State::Camera& camera, const std::uint32_t) {
  ar(make_nvp("include", camera.include), make_nvp("enabled", camera.enabled),
     make_nvp("profile", camera.profile), make_nvp("exposure", camera.exposure));
}

template <class Archive>
void serialize(Archive& ar, State::CAReduction& reduction, const std::uint32_t) {
  ar(make_nvp("include", reduction.include), make_nvp("enabled", reduction.enabled),
     make_nvp("basic_size", reduction.basic_size), make_nvp("amount", reduction.amount),
     make_nvp("details", reduction.details));
}

// The dot in "space.id" is part of one flat key, not a nested object. On reading, no other field
// of space changes here; the rest keeps its old values until State::restore replaces the whole
// record.
template <class Archive>
void serialize(Archive& ar, State::Input& input, const std::uint32_t) {
  // Of the colour space only its id: the reader maps it back to an entry of the input list.
  ar(make_nvp("include", input.include), make_nvp("enabled", input.enabled),
     make_nvp("space.id", input.space.id), make_nvp("camera", input.camera),
     make_nvp("ca_reduction", input.ca_reduction));
}

// film.impact has no key, so it is not written and a read leaves it at the value the State already
// held.
template <class Archive>
void serialize(Archive& ar, State::FilmProfile& film, const std::uint32_t) {
  ar(make_nvp("include", film.include), make_nvp("enabled", film.enabled),
     make_nvp("iso_index", film.iso_index), make_nvp("compression_impact", film.compression_impact),
     make_nvp("compression_enabled", film.compression_enabled), make_nvp("profile", film.profile));
}

// include is left out of this record, unlike in input, film, grain, bloom, halation and vignette,
// and so survives a restore unchanged. The mode and impact of the nested value are flattened into
// dotted keys.
template <class Archive>
void serialize(Archive& ar, State::Expand& expand, const std::uint32_t) {
  ar(make_nvp("enabled", expand.enabled), make_nvp("auto_enabled", expand.auto_enabled),
     make_nvp("blacks", expand.blacks), make_nvp("whites", expand.whites),
     make_nvp("value.mode", expand.value.mode), make_nvp("value.impact", expand.value.impact),
     make_nvp("clipping", expand.clipping));
}

template <class Archive>
void serialize(Archive& ar, State::ColorHead::Blending& blending, const std::uint32_t) {
  ar(make_nvp("mode", blending.mode), make_nvp("opacity", blending.opacity));
}

template <class Archive>
void serialize(Archive& ar, State::ColorHead& head, const std::uint32_t) {
  ar(make_nvp("enabled", head.enabled), make_nvp("yellow", head.yellow),
     make_nvp("magenta", head.magenta), make_nvp("cyan", head.cyan),
     make_nvp("preserve_exposure", head.preserve_exposure), make_nvp("blending", head.blending),
     make_nvp("preserve_density", head.preserve_density),
     make_nvp("colors_gang", head.colors_gang));
}

// Neither print.include nor color_head.include is carried. print_model is written as a plain
// integer such as 200.
template <class Archive>
void serialize(Archive& ar, State::Print& print, const std::uint32_t) {
  ar(make_nvp("enabled", print.enabled), make_nvp("print_density", print.print_density),
     make_nvp("exposure", print.exposure), make_nvp("tonal_contrast", print.tonal_contrast),
     make_nvp("color_density", print.color_density), make_nvp("saturation", print.saturation),
     make_nvp("print_film_emulation", print.print_film_emulation),
     make_nvp("print_model", print.print_model), make_nvp("color_head", print.color_head));
}

// resolution_factor and blur_mode are not part of the document; a restore keeps the ones already
// in the State.
template <class Archive>
void serialize(Archive& ar, State::Grain& grain, const std::uint32_t) {
  ar(make_nvp("include", grain.include), make_nvp("enabled", grain.enabled),
     make_nvp("canvas_size", grain.canvas_size), make_nvp("scale", grain.scale),
     make_nvp("amount", grain.amount), make_nvp("shadows", grain.shadows),
     make_nvp("midtones", grain.midtones), make_nvp("highlights", grain.highlights),
     make_nvp("color", grain.color), make_nvp("cluster_size", grain.cluster_size),
     make_nvp("rotation", grain.rotation), make_nvp("is_colored", grain.is_colored),
     make_nvp("is_clustered", grain.is_clustered));
}

template <class Archive>
void serialize(Archive& ar, State::Bloom& bloom, const std::uint32_t) {
  ar(make_nvp("include", bloom.include), make_nvp("enabled", bloom.enabled),
     make_nvp("mask_view", bloom.mask_view), make_nvp("basic_size", bloom.basic_size),
     make_nvp("lights_mask_level", bloom.lights_mask_level),
     make_nvp("edges_mask", bloom.edges_mask), make_nvp("bloom", bloom.bloom),
     make_nvp("falloff", bloom.falloff), make_nvp("saturation", bloom.saturation),
     make_nvp("impact", bloom.impact));
}

// basic_size comes before mask_view here but after it in Bloom. The order is part of the format,
// so the two lists cannot be aligned for neatness. edge_blending is not carried.
template <class Archive>
void serialize(Archive& ar, State::Halation& halation, const std::uint32_t) {
  ar(make_nvp("include", halation.include), make_nvp("enabled", halation.enabled),
     make_nvp("basic_size", halation.basic_size), make_nvp("mask_view", halation.mask_view),
     make_nvp("exposure", halation.exposure), make_nvp("local_diffusion", halation.local_diffusion),
     make_nvp("hue", halation.hue), make_nvp("power", halation.power),
     make_nvp("blue_compensation", halation.blue_compensation),
     make_nvp("global_diffusion", halation.global_diffusion),
     make_nvp("opacity", halation.opacity));
}

template <class Archive>
void serialize(Archive& ar, State::Vignette& vignette, const std::uint32_t) {
  ar(make_nvp("include", vignette.include), make_nvp("enabled", vignette.enabled),
     make_nvp("mask_view", vignette.mask_view), make_nvp("gradient", vignette.gradient),
     make_nvp("exposure", vignette.exposure), make_nvp("position", vignette.position),
     make_nvp("ratio", vignette.ratio), make_nvp("opacity", vignette.opacity));
}

template <class Archive>
void serialize(Archive& ar, State::FilmBreath& breath, const std::uint32_t) {
  ar(make_nvp("enabled", breath.enabled), make_nvp("period", breath.period),
     make_nvp("length", breath.length), make_nvp("exposure", breath.exposure),
     make_nvp("contrast", breath.contrast), make_nvp("color", breath.color),
     make_nvp("impact", breath.impact));
}

template <class Archive>
void serialize(Archive& ar, State::GateWeave& weave, const std::uint32_t) {
  ar(make_nvp("enabled", weave.enabled), make_nvp("auto_zoom", weave.auto_zoom),
     make_nvp("period", weave.period), make_nvp("length", weave.length),
     make_nvp("scale", weave.scale), make_nvp("translate_x", weave.translate_x),
     make_nvp("translate_y", weave.translate_y), make_nvp("angle", weave.angle),
     make_nvp("translate_curve_x", weave.translate_curve_x),
     make_nvp("translate_curve_y", weave.translate_curve_y), make_nvp("rotate", weave.rotate),
     make_nvp("impact", weave.impact));
}

template <class Archive>
void serialize(Archive& ar, State::FalseColors& colors, const std::uint32_t) {
  ar(make_nvp("enabled", colors.enabled));
}

// output.include has no key, and neither has the include of false_colors; a restore leaves both as
// they are.
template <class Archive>
void serialize(Archive& ar, State::Output& output, const std::uint32_t) {
  ar(make_nvp("false_colors", output.false_colors), make_nvp("opacity", output.opacity));
}

template <class Archive>
void serialize(Archive& ar, State::Export& options, const std::uint32_t) {
  // A reference, not a copy: on reading, the archive assigns through it into options.enabled, and
  // a copy would drop the values.
  auto& on = options.enabled;
  ar(make_nvp("options.resolution", options.options.resolution),
     make_nvp("enabled.grain", on.grain), make_nvp("enabled.bloom", on.bloom),
     make_nvp("enabled.halation", on.halation), make_nvp("enabled.vignette", on.vignette),
     make_nvp("enabled.auto_expand", on.auto_expand),
     make_nvp("enabled.film_breath", on.film_breath), make_nvp("enabled.gate_weave", on.gate_weave),
     make_nvp("enabled.input", on.input));
}

// Halation and bloom are written in the other order than the record holds them.
template <class Archive>
void serialize(Archive& ar, State& state, const std::uint32_t) {
  // The keys are independent of the field names: print is stored as "print_options". This order
  // also decides which object of a shared type is met first and thus carries its version.
  // state.blur has no key, so a restored State keeps the blur it had.
  ar(make_nvp("enabled", state.enabled), make_nvp("input", state.input),
     make_nvp("film", state.film), make_nvp("expand", state.expand),
     make_nvp("print_options", state.print), make_nvp("grain_options", state.grain),
     make_nvp("bloom_options", state.bloom), make_nvp("halation_options", state.halation),
     make_nvp("vignette_options", state.vignette), make_nvp("film_breath", state.film_breath),
     make_nvp("gate_weave", state.gate_weave), make_nvp("output", state.output),
     make_nvp("export_options", state.export_options));
}

namespace {

// Keeps the text of what() as the message, so callers of store and restore get an Error where the
// archive or the parser throws.
Error exception_error(const std::exception& exception) {
  return Error(CommonError::exception, exception.what());
}

}  // namespace

Error State::store(std::ostream& os, const PresetResolver& resolver) const {
  try {
    State copy = *this;

    // The same profile is both the source of the id and the target of the result. That works
    // because get_id returns a string of its own, which stays valid while the resolver rewrites
    // the reference.
    if (Error error = resolver.set_film_profile(copy.film.profile.get_id(), copy.film.profile))
      return error;
    copy.film.profile.set_cache_dir(resolver.get_film_cache_dir());

    // For other input entries the camera profile is not looked up: its hashes are written as held,
    // even a path hash of 77 that belongs to no text, and an unknown camera id is no error.
    if (copy.input.space.type == kCameraStreamType) {
      copy.input.camera.profile.set_cache_dir(resolver.get_camera_cache_dir());
      if (Error error = resolver.set_camera_profile(copy.input.camera.profile.get_id(),
                                                    copy.input.camera.profile))
        return error;
    }

    // The document is made whole before any of it reaches `os`, so a failure never leaves the
    // generator a truncated preset.
    preset_json::Json document;
    // Tracks the record types that have already had their version written. It must start empty for
    // each document; a set carried over from an earlier one would leave version keys out.
    std::set<std::type_index> versioned;
    preset_archive::Writer(document, versioned)(make_nvp("state", copy));
    os << preset_json::write(document);
    // Stream errors do not throw by default, and bytes may still sit in a buffer. Flushing first
    // lets a failed write show in the state that the next line tests.
    os.flush();
    if (!os) return Error(CommonError::exception, "The preset document could not be written");
    return {};
  } catch (const std::exception& exception) {
    return exception_error(exception);
  }
}

// Reads straight into this State, so an error does not undo what was read before it: with an
// unknown film profile, the grain values of the document are already in place.
Error State::restore(std::istream& is, const PresetResolver& resolver) {
  try {
    const std::string text(std::istreambuf_iterator<char>(is), {});
    auto document = preset_json::parse(text);
    if (!document) return document.error();
    // The Reader starts from the first member of the root, so there must be one. An array such as
    // [1, 2] is refused here, as is {}.
    if (!document->is_object() || document->empty())
      return Error(CommonError::exception, "JSON Parsing failed - the document is not an object with a member");
    // Mirrors the set in store: the reader expects the version key in the first object of each
    // type it visits, and its absence is an error.
    std::set<std::type_index> versioned;
    preset_archive::Reader(*document, versioned)(*this);  // the root's first member, whatever its key

    // Set before the lookup, so that the reference already has the current cache folder when the
    // profile is missing and the next line returns.
    film.profile.set_cache_dir(resolver.get_film_cache_dir());
    if (Error error = resolver.set_film_profile(film.profile.get_id(), film.profile)) return error;

    // The document holds only the space's id: the list gives the whole record back, and only then
    // is it known whether the input is the camera entry whose profile must be resolved.
    input.space = resolver.get_input_space(input.space.id);
    // On any other entry the camera profile keeps its path and cache hashes as read, and no lookup
    // is made.
    if (input.space.type == kCameraStreamType) {
      input.camera.profile.set_cache_dir(resolver.get_camera_cache_dir());
      if (Error error =
              resolver.set_camera_profile(input.camera.profile.get_id(), input.camera.profile))
        return error;
    }
    return {};
  } catch (const std::exception& exception) {
    return exception_error(exception);
  }
}

}  // namespace velumbra
