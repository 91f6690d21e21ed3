/*
 * Runs the input stage: it offers the source spaces, keeps the three camera lists in step with the
 * catalogue, and turns the choice into the state a render uses. The hidden id parameters are the
 * shared truth. An edit of a list stores ids, update_profile_selector rebuilds the lists from
 * those ids, and update_state looks the profile up by the stored id without consulting the lists.
 * A change to the levels therefore has to store its ids before it rebuilds.
 */
#include "ofx/plugin/contexts/input_context.h"

#include <array>

#include "engine/defaults.h"
#include "ofx/plugin/contexts/camera_selectors.h"
#include "platform/user.h"
#include "profiles/camera/profile_storage.h"

namespace velumbra::ofx {

namespace {

using table::field;
using namespace plugin::group;

// These names serve both as the table's parameter names and as the keys for later lookups. Hosts
// save values under the parameter name, so renaming one would cut existing projects off from what
// they stored.
constexpr const char* source_name = "inputSource";
constexpr const char* vendor_name = "inputVendor";
constexpr const char* model_name = "inputModel";
constexpr const char* format_name = "inputFormat";
constexpr const char* download_name = "cameraDownloadButton";
constexpr const char* exposure_name = "cameraExposureComp";
constexpr const char* amount_name = "cameraCAReductionAmount";
constexpr const char* vendor_id_name = "inputVendorId";
constexpr const char* model_id_name = "inputModelId";
constexpr const char* format_id_name = "inputFormatId";
constexpr const char* unsupported_vendor_hint = "This version does not support camera vendors...";
// Every catalogue version: profiles of older catalogues stay usable.
constexpr int any_version = -1;

constexpr std::array groups{
    table::ParamGroup{"inputGroup", {"Input", "Input", "Processing Input Timeline"}, "Input"},
};

using C = State::Camera;
using CA = State::CAReduction;
constexpr table::Flags selector_flags = table::not_animated;
// The ids the camera lists are rebuilt from: kept with the project, never shown.
constexpr table::Flags id_flags = table::secret | table::not_animated;
// The three lists are declared as Listed with no state field: their entries come from the
// catalogue at run time, and a position in them means nothing without it. The Text rows at the end
// carry the lasting choice and, unlike the lists, name no declaring group.
constexpr std::array params{
    table::Param{.name = source_name, .labels = {"Source"}, .hint = "Choose Source Stream", .field = table::IdChoice{},
                 .flags = table::not_animated, .declared_by = input_camera},
    table::Param{.name = vendor_name, .labels = {"Vendor"}, .hint = "Choose Camera Vendor",
                 .field = table::Listed{}, .flags = selector_flags, .declared_by = input_camera},
    table::Param{.name = model_name, .labels = {"Camera"}, .hint = "Choose Camera Model", .field = table::Listed{},
                 .flags = selector_flags, .declared_by = input_camera},
    table::Param{.name = format_name, .labels = {"Format"}, .hint = "Choose Model Stream Format",
                 .field = table::Listed{}, .flags = selector_flags, .declared_by = input_camera},
    // Shown while the catalogue has no camera.
    table::Param{.name = download_name, .labels = {"Download Profiles"}, .field = table::Button{},
                 .flags = table::secret, .declared_by = input_camera},
    // Slider steps of 1 / delim (4): a quarter of a slider unit, as the state's exposure counts them.
    table::Param{.name = exposure_name, .labels = {"Exposure Comp."}, .hint = "Camera Exposure Compensation",
                 .field = field<&State::input, &State::Input::camera, &C::exposure, &C::Exposure::compensation>,
                 .increment = 0.25, .range = table::Range{-3, 3}, .declared_by = input_camera},
    table::Param{.name = amount_name, .labels = {"Defringe"},
                 .hint = "Apply Purple Defringe (Chromatic Aberrations Reduction)",
                 .field = field<&State::input, &State::Input::ca_reduction, &CA::amount>, .increment = 1,
                 .declared_by = input_ca_reduction},
    table::Param{.name = "cameraCAReductionDetails", .labels = {"Defringe Radius"},
                 .hint = "Apply Purple Defringe (Chromatic Aberrations Details)",
                 .field = field<&State::input, &State::Input::ca_reduction, &CA::details>, .increment = 1,
                 .declared_by = input_ca_reduction},
    // Without its switch the reduction is off.
    table::Param{.name = "inputEnabled", .labels = {"Defringe Enabled"},
                 .field = field<&State::input, &State::Input::ca_reduction, &CA::enabled>,
                 .flags = table::not_animated | table::off_if_absent, .on_by = input_ca_reduction,
                 .declared_by = input_ca_reduction},
    table::Param{.name = vendor_id_name, .labels = {"Vendor Id"}, .field = table::Text{}, .flags = id_flags},
    table::Param{.name = model_id_name, .labels = {"Camera Id"}, .field = table::Text{}, .flags = id_flags},
    table::Param{.name = format_id_name, .labels = {"Format Id"}, .field = table::Text{}, .flags = id_flags},
};

bool is_camera(const _VLBR_StreamSpace_& space) { return space.type == kCameraStreamType; }

}  // namespace

const table::Table& InputContext::table() {
  static const table::Table input{groups, params};
  return input;
}

InputContext::InputContext(plugin::Group first, plugin::Group second, const std::shared_ptr<platform::User>& user,
                           OFX::ImageEffect* effect)
    : TableContext(table(), first, second, user, effect) {
  // Called from this body because the rebuild reads sources_, which is constructed after the base.
  // Without an effect there are no instance parameters to fill, as in a copy made just to describe
  // the plug-in.
  if (effect) update_profile_selector(0);
}

void InputContext::describe(OFX::PageParamDescriptor& page, OFX::ImageEffectDescriptor& descriptor,
                            OFX::ContextEnum context) {
  // The load action has decided by now which spaces this host offers.
  sources_ = processor::StreamInput();
  // Has to follow the refresh of sources_, from which id_options answers, and precede the lookups
  // below, which need the parameters to be declared already.
  TableContext::describe(page, descriptor, context);
  if (Defaults::is_camera_supported()) return;
  // The lists stay declared but disabled. A descriptor can be absent, since these parameters
  // depend on the input_camera group, hence the null checks.
  for (const char* name : {vendor_name, model_name, format_name}) {
    if (OFX::ParamDescriptor* selector = descriptor.getParamDescriptor(name)) selector->setEnabled(false);
  }
  if (OFX::ParamDescriptor* vendor = descriptor.getParamDescriptor(vendor_name)) vendor->setHint(unsupported_vendor_hint);
}

// Options follow the order of sources_ and pair the space's id with its name. The source is saved
// by id, so the order may differ between hosts without changing a project's choice.
std::vector<table::IdOption> InputContext::id_options(std::string_view name) const {
  if (name != source_name) return {};
  std::vector<table::IdOption> options;
  for (size_t i = 0; i < sources_.sources_size(); ++i) {
    const _VLBR_StreamSpace_& space = sources_.get_source_by_index(i);
    options.push_back({space.id, space.name});
  }
  return options;
}

// Goes from the chosen id to an index and then to the space, so the position in the host's list is
// never used directly. The reference comes from sources_, which describe replaces; don't hold it
// across that call.
const _VLBR_StreamSpace_& InputContext::get_space(double time) const {
  return sources_.get_source_by_index(sources_.get_source_index_by_id(chosen_option_id(source_name, time)));
}

// A missing parameter reads as an empty id, the same as nothing chosen, so callers need a single
// test.
std::string InputContext::saved_id(std::string_view name) const {
  const OFX::StringParam* id = text_param(name);
  return id ? id->getValue() : std::string();
}

// Const because it changes a host parameter and no member.
void InputContext::store_id(std::string_view name, const std::string& id) const {
  if (OFX::StringParam* param = text_param(name)) param->setValue(id);
}

void InputContext::update_profile_selector(double time) {
  OFX::ChoiceParam* vendor = choice(vendor_name);
  OFX::ChoiceParam* model = choice(model_name);
  OFX::ChoiceParam* format = choice(format_name);
  // The lists work as a set: if one of them or the source is missing, nothing is touched. The
  // download button and the exposure slider are optional and tested one by one.
  if (!vendor || !model || !format || !id_choice(source_name)) return;
  OFX::PushButtonParam* download = button(download_name);
  OFX::DoubleParam* exposure = slider(exposure_name);
  const platform::camera::ProfileStorage* storage = get_user() ? get_user()->get_camera_profile_storage() : nullptr;

  // The saved ids are left alone here, so switching the source away from the camera entry and back
  // brings the same vendor, model and profile up again.
  if (!is_camera(get_space(time))) {
    for (OFX::ChoiceParam* level : {vendor, model, format}) camera_selector::reset(level, false);
    if (download) download->setIsSecret(true);
    if (exposure) exposure->setIsSecret(true);
    return;
  }
  if (!storage) return;
  const auto vendors = storage->get_vendors();
  if (download) download->setIsSecret(!vendors.empty());
  const std::string vendor_id = saved_id(vendor_id_name);
  const std::string model_id = saved_id(model_id_name);
  const std::string profile_id = saved_id(format_id_name);
  camera_selector::show(vendor, camera_selector::entries_of(vendors), vendor_id);
  // The lower lists are queried by the saved ids, not by the positions shown above them, so the
  // result doesn't depend on what the host's lists held before.
  camera_selector::show(model, camera_selector::entries_of(storage->get_models(vendor_id)), model_id);
  camera_selector::show(format, camera_selector::entries_of(storage->get_list(vendor_id, model_id, any_version)),
                        profile_id);
  // A level opens once the one above it has an id. With a vendor saved but no model, the camera
  // list is enabled while the format list and the exposure trim stay disabled.
  vendor->setEnabled(true);
  model->setEnabled(!vendor_id.empty());
  format->setEnabled(!model_id.empty());
  if (!exposure) return;
  exposure->setIsSecret(false);
  exposure->setEnabled(!profile_id.empty());
  // Without a profile there is nothing to trim: the trim starts again from 0.
  if (profile_id.empty()) {
    // Keys go first, so that the value tested next is no longer taken from an animation curve.
    // Both tests avoid a write when there is nothing to clear, because this runs on each rebuild.
    if (exposure->getNumKeys() > 0) exposure->deleteAllKeys();
    if (exposure->getValue() != 0) exposure->setValue(0);
  }
}

State InputContext::changed_param(State state, const OFX::InstanceChangedArgs& args, const std::string& name) {
  state = TableContext::changed_param(std::move(state), args, name);
  // The plug-in's own writes (the lists it fills, the ids it stores) come back as edits too.
  if (args.reason != OFX::eChangeUserEdit || !get_user()) return state;
  const platform::camera::ProfileStorage* storage = get_user()->get_camera_profile_storage();
  if (!storage) return state;
  using camera_selector::chosen_id;
  using camera_selector::entries_of;
  if (name == source_name) {
    update_profile_selector(args.time);
  } else if (name == vendor_name && choice(vendor_name)) {
    // A new vendor clears the levels below it.
    if (auto id = chosen_id(choice(vendor_name), args.time, entries_of(storage->get_vendors()))) {
      // Going from a complete choice to another vendor leaves the new vendor id and two empty ids.
      // The rebuild below then offers that vendor's models, disables the format list and resets
      // the trim to 0.
      store_id(vendor_id_name, *id);
      store_id(model_id_name, {});
      store_id(format_id_name, {});
    }
    update_profile_selector(args.time);
  } else if (name == model_name && choice(model_name)) {
    const auto models = storage->get_models(saved_id(vendor_id_name));
    // The entries come from the same query that filled the list, so the chosen position is matched
    // against the same order. If no id results, the stored ids stay and the rebuild works from
    // them.
    if (auto id = chosen_id(choice(model_name), args.time, entries_of(models))) {
      store_id(model_id_name, *id);
      store_id(format_id_name, {});
    }
    update_profile_selector(args.time);
  } else if (name == format_name && choice(format_name)) {
    const auto profiles = storage->get_list(saved_id(vendor_id_name), saved_id(model_id_name), any_version);
    // The last level has nothing below it to clear, so just its own id is stored.
    if (auto id = chosen_id(choice(format_name), args.time, entries_of(profiles))) store_id(format_id_name, *id);
    update_profile_selector(args.time);
  }
  return state;
}

State InputContext::update_selectors(State state, const OFX::InstanceChangedArgs& args, const std::string& name) {
  state = TableContext::update_selectors(std::move(state), args, name);
  // Works from the saved ids, so a catalogue that gained or lost entries changes what the lists
  // show but not what the project keeps.
  update_profile_selector(args.time);
  return state;
}

State InputContext::update_state(State state, const OFX::RenderArguments& args) {
  state = TableContext::update_state(std::move(state), args);
  State::Input& input = state.input;
  // The slider counts quarter stops: the state holds stops.
  if (slider(exposure_name)) input.camera.exposure.compensation /= input.camera.exposure.delim;
  // Without the slider an amount already in the incoming state would survive the base call;
  // zeroing it keeps it out of the render.
  if (!slider(amount_name)) input.ca_reduction.amount.value = 0;
  input.space = get_space(args.time);
  if (!is_camera(input.space)) {
    state.film.compression_enabled = true;
    // Hiding the slider doesn't clear it. A trim of 2 set for camera footage is still stored after
    // the source changes to another space, and this line keeps it from reaching the image.
    input.camera.exposure.compensation = 0;
    return state;
  }
  const platform::camera::ProfileStorage* storage = get_user() ? get_user()->get_camera_profile_storage() : nullptr;
  if (!storage) return state;
  // The film profile's highlight compression is on for every input but a camera profile in use.
  state.film.compression_enabled = true;
  // Reads the hidden id, not the format list, so a render is right even if positions in the list
  // have moved since the choice was made.
  const std::string profile_id = saved_id(format_id_name);
  if (!profile_id.empty()) {
    if (auto profile = storage->get_by_id(profile_id, any_version)) {
      // get_user() needs no test here: storage is non-null, and it was obtained through the user.
      input.camera.profile.set_cache_dir(get_user()->get_camera_cache_dir());
      input.camera.profile.set(*profile);
      input.camera.profile.is_exist = true;
      // Reached just when the catalogue returned a profile, so an id it no longer knows leaves
      // compression on.
      state.film.compression_enabled = false;
      return state;
    }
  }
  // No profile, or one no longer published: the pass copies the frame. A reference kept from an
  // earlier profile would go on applying that profile's LUT.
  input.camera.profile = State::CLutFile{};
  return state;
}

}  // namespace velumbra::ofx
