#pragma once
// The buttons that start the two external applications kept in the plug-in bundle's
// "Contents/apps" folder: the LUT generator (the export button, handed the effect state as a
// preset file) and the profile fetcher (the download buttons, which update the user's profile
// databases). The effect instance dispatches a press by the button's exact name and waits for the
// application to exit.

#include <string>
#include <string_view>
#include <vector>

namespace velumbra::ofx {

// Application bundles: folders holding an executable of their own name ("<name>/<name>").
inline constexpr const char* lut_generator_bundle_name = "VelumbraLutGenerator";
inline constexpr const char* profile_fetcher_bundle_name = "VelumbraProfileFetcher";

enum class ButtonAction { none, lut_generator, profile_fetcher };

// What pressing the parameter `name` starts; names are compared exactly, case included.
ButtonAction button_action(std::string_view name);

// The installation path + "/Contents/apps/" + the bundle name.
std::string application_bundle(const std::string& installation_path, const char* bundle_name);

// The command lines after the executable.
std::vector<std::string> lut_generator_arguments(const std::string& app_id, const std::string& gpu_lib_path,
                                                 const std::string& installation_path,
                                                 const std::string& preset_path);
std::vector<std::string> profile_fetcher_arguments(const std::string& app_id);

}  // namespace velumbra::ofx
