/*
 * Turns the command line into an Options value in one pass over the arguments, then checks the
 * combination as a whole, and finds the plug-in bundle to use when none is named. Parsing stops at
 * the first mistake and returns it as an error, which main prints above the usage text. Parameter
 * settings are only split into name and value here; whether the effect knows them is not checked.
 */
#include "tools/render/options.h"

#include <charconv>

#include "tools/host/host.h"

namespace velumbra::render {

namespace {

Error usage(const std::string& text) { return Error(CommonError::parse_error, text); }

}  // namespace

// Has to be kept in step with parse_options and the ExitCode values by hand, since nothing links
// them. The raw string opens on the line of its parenthesis, so the text starts without an empty
// line.
std::string usage_text() {
  return R"(usage: velumbra-render [options] INPUT... -o OUTPUT
       velumbra-render [--bundle PATH] [--plugin ID] --list
       velumbra-render --self-check [--opencl] [-o OUTPUT]

Renders image files (PNG, TIFF, EXR, JPEG) through an OpenFX effect.

  -o, --output PATH    one frame: the output file. Several frames: a folder (created when missing),
                       which receives <input name>_<frame, 4 digits><input extension>, or a pattern
                       whose run of '#' becomes the zero-padded frame number (out/frame_####.exr).
                       The format follows the extension. Nothing is written unless every frame
                       renders: frames go to temporary files first and are renamed at the end.
  --bundle PATH        the plug-in bundle (default: VelumbraGrainOpenCL_x86_64_v4.ofx.bundle in the
                       build tree, else in /usr/OFX/Plugins/ or a folder of OFX_PLUGIN_PATH)
  --plugin ID          the effect's identifier (default: the bundle's first image effect)
  --context NAME       Filter (default) or General
  --set NAME=VALUE     set a parameter before rendering; numbers, "x,y" for 2D, "r,g,b,a" for
                       colours, true/false, a choice's option label or index, a string as is
  --frames N           render the one INPUT as N frames at times 0 .. N-1 (time advances)
  --opencl             render with OpenCL buffers on the host's own queue instead of CPU images
  --list               print the effect's parameters with types, defaults and ranges, and exit
  --self-check         render a generated picture through the project's test plug-in and check it
  -h, --help           this text

Several INPUTs are the frames of a sequence, input i at time i.
A progress line per frame goes to standard error when it is a terminal.

exit codes:
  0  success
  1  a frame failed to render (the plug-in's messages are printed)
  2  usage error: bad option, unknown parameter or bad parameter value
  3  an input could not be read or an output could not be written
  4  the bundle or plug-in could not be found, loaded, described or instantiated
)";
}

// Options may come in any order and mix with inputs. A repeated option replaces its earlier value,
// except --set, whose pairs add up in order.
Expected<Options> parse_options(const std::vector<std::string>& arguments) {
  Options options;
  for (size_t i = 0; i < arguments.size(); ++i) {
    const std::string& arg = arguments[i];
    // Fetches the value of the option at i and moves i onto it, so the loop does not read it again
    // as an argument. Any text is accepted, even one starting with a dash: "-o --list" makes the
    // output "--list".
    auto value = [&](const char* option) -> Expected<std::string> {
      if (i + 1 >= arguments.size()) return std::unexpected(usage(std::string(option) + " needs a value"));
      return arguments[++i];
    };
    if (arg == "-h" || arg == "--help") {
      options.help = true;
    } else if (arg == "-o" || arg == "--output") {
      auto v = value("--output");
      if (!v) return std::unexpected(v.error());
      options.output = *v;
    } else if (arg == "--bundle") {
      auto v = value("--bundle");
      if (!v) return std::unexpected(v.error());
      options.bundle = *v;
    } else if (arg == "--plugin") {
      auto v = value("--plugin");
      if (!v) return std::unexpected(v.error());
      options.plugin = *v;
    } else if (arg == "--context") {
      auto v = value("--context");
      if (!v) return std::unexpected(v.error());
      // Two spellings of each name are accepted and mapped to the OpenFX identifier; others, such
      // as "FILTER", are refused.
      if (*v == "Filter" || *v == "filter") options.context = "OfxImageEffectContextFilter";
      else if (*v == "General" || *v == "general") options.context = "OfxImageEffectContextGeneral";
      else return std::unexpected(usage("--context takes Filter or General, not '" + *v + "'"));
    } else if (arg == "--set") {
      auto v = value("--set");
      if (!v) return std::unexpected(v.error());
      // The first '=' splits, so "label=a=b" sets label to "a=b" and "label=" sets it to an empty
      // string. "=3" has no name and is refused.
      const size_t equals = v->find('=');
      if (equals == std::string::npos || equals == 0)
        return std::unexpected(usage("--set takes NAME=VALUE, not '" + *v + "'"));
      options.settings.emplace_back(v->substr(0, equals), v->substr(equals + 1));
    } else if (arg == "--frames") {
      auto v = value("--frames");
      if (!v) return std::unexpected(v.error());
      int frames = 0;
      // from_chars stops at the first character that does not fit, so the end is compared too:
      // "12x" yields 12 but ends before the x. A number too large for int sets the error.
      auto [end, error] = std::from_chars(v->data(), v->data() + v->size(), frames);
      if (error != std::errc() || end != v->data() + v->size() || frames < 1 || frames > 100000)
        return std::unexpected(usage("--frames takes a whole number from 1 to 100000, not '" + *v + "'"));
      options.frames = frames;
      // Tells an explicit "--frames 1" from the default of 1, so that it is still refused along
      // with several inputs.
      options.frames_given = true;
    } else if (arg == "--opencl") {
      options.opencl = true;
    } else if (arg == "--list") {
      options.list = true;
    } else if (arg == "--self-check") {
      options.self_check = true;
    } else if (arg.size() > 1 && arg[0] == '-') {
      // A lone "-" does not get here and counts as an input. A file whose name begins with a dash
      // has to be given as "./-name".
      return std::unexpected(usage("unknown option " + arg));
    } else {
      options.inputs.emplace_back(arg);
    }
  }
  // These modes need no input or output, so the checks below are skipped. The loop has already run
  // to its end, so an unknown option fails even next to --help.
  if (options.help || options.list || options.self_check) return options;
  if (options.inputs.empty()) return std::unexpected(usage("no INPUT given"));
  if (options.output.empty()) return std::unexpected(usage("no output given (-o OUTPUT)"));
  if (options.frames_given && options.inputs.size() > 1)
    return std::unexpected(usage("--frames renders one INPUT as a sequence; several INPUTs are a sequence already"));
  // Each input is one frame: three inputs give frames 0, 1 and 2. With a single input the value
  // from --frames, or 1, stands.
  if (options.inputs.size() > 1) options.frames = int(options.inputs.size());
  return options;
}

// The build tree's path is fixed at compile time, and its last component is also the name looked
// for among the installed bundles.
std::filesystem::path default_bundle() {
  const std::filesystem::path built = VELUMBRA_BUILD_BUNDLE;
  std::error_code error;
  // With an error_code a missing or unreadable path counts as no folder instead of throwing.
  if (std::filesystem::is_directory(built, error)) return built;
  // The install folder, then the folders of OFX_PLUGIN_PATH, as hosts search them.
  for (const auto& bundle : host::Host::find_bundles({"/usr/OFX/Plugins"}))
    if (bundle.filename() == built.filename()) return bundle;
  // Reached when no bundle found has the wanted name. The path is returned unchecked, so a result
  // is no proof that the bundle exists.
  return std::filesystem::path("/usr/OFX/Plugins") / built.filename();
}

}  // namespace velumbra::render
