#pragma once
// The command line of velumbra-render.

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/error.h"

namespace velumbra::render {

// Exit codes scripts can rely on.
enum ExitCode : int {
  exit_ok = 0,
  exit_render_failed = 1,  // the plug-in or the GPU failed to render a frame
  exit_usage = 2,          // bad options, unknown parameter or bad parameter value
  exit_file = 3,           // an input could not be read or an output could not be written
  exit_plugin = 4,         // the bundle or plug-in could not be found, loaded, described or instantiated
};

struct Options {
  std::vector<std::filesystem::path> inputs;
  std::filesystem::path output;
  std::optional<std::filesystem::path> bundle;
  std::string plugin;  // empty: the bundle's first image effect
  std::string context = "OfxImageEffectContextFilter";
  std::vector<std::pair<std::string, std::string>> settings;  // --set NAME=VALUE, in order
  int frames = 1;
  bool frames_given = false;
  bool opencl = false;
  bool list = false;
  bool self_check = false;
  bool help = false;
};

// The options, or a usage error saying what is wrong.
Expected<Options> parse_options(const std::vector<std::string>& arguments);

std::string usage_text();

// The bundle to use when --bundle is not given: the build tree's, else the one in /usr/OFX/Plugins/ or
// in a folder of OFX_PLUGIN_PATH.
std::filesystem::path default_bundle();

}  // namespace velumbra::render
