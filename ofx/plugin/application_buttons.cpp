/*
 * Turns a button's name into the application to start, and builds the bundle path and argument
 * list that starting it takes; nothing is launched here.
 */
#include "ofx/plugin/application_buttons.h"

namespace velumbra::ofx {

// Unknown names fall through to none, so a renamed button stops working without any error.
ButtonAction button_action(std::string_view name) {
  if (name == "exportButton") return ButtonAction::lut_generator;
  if (name == "filmDownloadButton" || name == "cameraDownloadButton" || name == "updateButton")
    return ButtonAction::profile_fetcher;
  return ButtonAction::none;
}

std::string application_bundle(const std::string& installation_path, const char* bundle_name) {
  // An installation path of /x gives /x/Contents/apps/VelumbraLutGenerator for the generator's
  // bundle; the path should come without a trailing slash.
  return installation_path + "/Contents/apps/" + bundle_name;
}

std::vector<std::string> lut_generator_arguments(const std::string& app_id, const std::string& gpu_lib_path,
                                                 const std::string& installation_path,
                                                 const std::string& preset_path) {
  // Each flag is followed by its value as a separate element, so the title's spaces need no
  // quoting inside the list.
  return {"-c",
          app_id,
          "--title",
          "Velumbra LUT Generator",
          "--gpu-lib-path",
          gpu_lib_path,
          "--installation-path",
          installation_path,
          "--profile-state-file",
          preset_path};
}

std::vector<std::string> profile_fetcher_arguments(const std::string& app_id) {
  return {"-c", app_id, "-t", "Velumbra Grain"};
}

}  // namespace velumbra::ofx
