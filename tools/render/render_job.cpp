/*
 * Turns parsed options into an exit code by one of four routes: usage text, a parameter listing, a
 * self-check on a generated picture, or rendering input files to output files. The last three
 * share the Host that run() creates, and a Reporter copies what the plug-in said to the error
 * stream between steps. Frame rendering keeps a fixed order: load, check input sizes, name the
 * outputs, create the instance, set parameters, begin the sequence, render, end it, commit.
 * Pictures wait under temporary names in PendingOutputs until that commit, so a failure on the way
 * leaves no finished output.
 */
#include "tools/render/render_job.h"

#include <cmath>
#include <memory>
#include <optional>

#include "tools/host/host.h"
#include "tools/host/instance.h"
#include "tools/host/plugin.h"
#include "tools/render/image_io.h"
#include "tools/render/output_paths.h"
#include "tools/render/param_list.h"

namespace velumbra::render {

namespace {

using host::Frame;
using host::Host;
using host::RenderMode;

// Prints what the plug-in said since the last call, and the host rules it broke.
class Reporter {
 public:
  Reporter(Host& host, std::ostream& err) : host_(host), err_(err) {}
  // Picks up where the previous call stopped, so a second call in a row prints nothing new.
  // Callers run it before fail() so that the plug-in's own explanation comes ahead of the tool's
  // error line.
  void flush() {
    auto messages = host_.messages();
    for (; messages_ < messages.size(); ++messages_) err_ << "plug-in: " << to_string(messages[messages_]) << "\n";
    auto misuse = host_.misuse();
    for (; misuse_ < misuse.size(); ++misuse_)
      err_ << "velumbra-render: warning: the plug-in broke a host rule: " << to_string(misuse[misuse_]) << "\n";
  }
  // Counts what the host holds, printed or not, so it still works after flush().
  size_t misuse_count() const { return host_.misuse().size(); }

 private:
  Host& host_;
  std::ostream& err_;
  // Positions in the host's two lists: with 2 messages printed and 5 now held, the next flush
  // prints entries 2, 3 and 4.
  size_t messages_ = 0;
  size_t misuse_ = 0;
};

// Hands the code back so that a caller can report and leave in one return statement.
int fail(std::ostream& err, int code, const std::string& text) {
  err << "velumbra-render: " << text << "\n";
  return code;
}

// Red follows x and green follows y, so a flipped or shifted result shows up as wrong values. At
// 64 x 48, pixel (32, 12) is 0.5, 0.25, 0.5, 1. Red reaches 63/64, so doubling it passes 1 and a
// clamped result would be noticed too.
Frame test_picture(int width, int height) {
  Frame frame(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      float* p = frame.at(x, y);
      p[0] = float(x) / width;
      p[1] = float(y) / height;
      p[2] = 0.5f;
      p[3] = 1;
    }
  return frame;
}

int self_check(const Options& options, Host& host, std::ostream& out, std::ostream& err) {
  Reporter reporter(host, err);
  auto plugin = host.load_plugin(VELUMBRA_TEST_PLUGIN_BUNDLE, "org.velumbra.test.gain");
  if (!plugin) return fail(err, exit_plugin, plugin.error().message());
  const Frame source = test_picture(64, 48);
  auto instance = (*plugin)->create_instance(kOfxImageEffectContextFilter, {64, 48, 24, 1});
  if (!instance) return fail(err, exit_plugin, instance.error().message());
  // An Error tests true when it holds a failure, so the body of an if like this one runs when the
  // call went wrong.
  if (Error error = (*instance)->set_param_text("gain", "2")) return fail(err, exit_render_failed, error.message());
  const RenderMode mode = options.opencl ? RenderMode::opencl : RenderMode::cpu;
  auto frame = (*instance)->render(source, {0, mode});
  reporter.flush();
  if (!frame) return fail(err, exit_render_failed, frame.error().message());
  for (size_t i = 0; i < source.pixels.size(); ++i) {
    // Four floats make a pixel and the gain must leave alpha alone: value 5, a green, is wanted
    // doubled, while value 7, an alpha, is wanted unchanged.
    const float wanted = i % 4 == 3 ? source.pixels[i] : 2 * source.pixels[i];
    if (std::fabs(frame->pixels[i] - wanted) > 1e-5f)
      return fail(err, exit_render_failed, "self-check: value " + std::to_string(i) + " is " +
                                               std::to_string(frame->pixels[i]) + ", not " + std::to_string(wanted));
  }
  // Correct pixels are not enough: a rule break recorded by the host fails the check as well.
  if (reporter.misuse_count() > 0) return fail(err, exit_render_failed, "self-check: the host recorded rule breaks");
  if (!options.output.empty()) {
    PendingOutputs pending;
    // This route does not go through output_paths(), so the extension is checked here, before a
    // temporary is made.
    if (!supported_extension(options.output))
      return fail(err, exit_usage, "output " + options.output.string() + " has no known image extension");
    if (Error error = pending.write(options.output, [&](const auto& temporary) { return write_frame(*frame, temporary); }))
      return fail(err, exit_file, error.message());
    if (Error error = pending.commit()) return fail(err, exit_file, error.message());
  }
  out << "self-check passed: " << (*plugin)->id() << " rendered a 64x48 picture with "
      << (options.opencl ? "OpenCL on " + (*host.opencl())->device_name() : std::string("CPU images")) << "\n";
  return exit_ok;
}

int render_frames(const Options& options, Host& host, std::ostream& out, std::ostream& err, bool show_progress) {
  Reporter reporter(host, err);
  const std::filesystem::path bundle = options.bundle.value_or(default_bundle());
  auto plugin = host.load_plugin(bundle, options.plugin);
  reporter.flush();
  if (!plugin) return fail(err, exit_plugin, plugin.error().message());

  // A listing needs the description but no instance, so it returns before the inputs are looked
  // at.
  if (options.list) {
    auto descriptor = (*plugin)->describe_in_context(options.context);
    reporter.flush();
    if (!descriptor) return fail(err, exit_plugin, descriptor.error().message());
    out << (*plugin)->id() << " " << (*plugin)->major() << "." << (*plugin)->minor() << " ("
        << (*descriptor)->props().get_string(kOfxPropLabel) << "), " << options.context << ":\n";
    print_parameters(out, **descriptor);
    return exit_ok;
  }

  // Every input's header is checked before anything renders; the pictures are decoded one at a
  // time, so a sequence holds one source frame, not all of them.
  std::optional<ImageSize> first_size;
  for (const auto& input : options.inputs) {
    auto size = check_frame_size(input);
    if (!size) return fail(err, exit_file, size.error().message());
    if (!first_size) first_size = *size;
  }
  // One path per frame. With several inputs, both the inputs and these paths are indexed by the
  // frame number, so options.frames must match the number of inputs.
  auto paths = output_paths(options.output, options.inputs, options.frames);
  if (!paths) return fail(err, exit_usage, paths.error().message());

  // Later inputs may differ in size; the instance is set up with the first one's. Reading
  // first_size needs at least one input.
  host::InstanceOptions instance_options{double(first_size->width), double(first_size->height), 24,
                                         double(options.frames)};
  auto instance = (*plugin)->create_instance(options.context, instance_options);
  reporter.flush();
  if (!instance) return fail(err, exit_plugin, instance.error().message());
  host::Instance& effect = **instance;

  for (const auto& [name, value] : options.settings) {
    Error error = effect.set_param_text(name, value);
    reporter.flush();
    // A value the parameter cannot take is a usage error; a plug-in failing its action is not.
    if (error) return fail(err, effect.last_status() != kOfxStatOK ? exit_render_failed : exit_usage, error.message());
  }

  const RenderMode mode = options.opencl ? RenderMode::opencl : RenderMode::cpu;
  // The range includes its last frame: 3 frames run from 0 to 2.
  const double last = options.frames - 1;
  if (Error error = effect.begin_sequence(0, last, mode)) {
    reporter.flush();
    return fail(err, exit_render_failed, error.message());
  }
  // Lives outside the loop so that it spans the whole sequence; a return before commit() destroys
  // it and drops the temporaries written so far.
  PendingOutputs pending;
  Frame source;
  for (int frame = 0; frame < options.frames; ++frame) {
    // A single input is decoded at frame 0 and reused for the rest; several inputs are decoded one
    // per frame.
    if (frame == 0 || options.inputs.size() > 1) {
      source = Frame();  // the previous picture goes before the next is decoded
      auto read = read_frame(options.inputs[options.inputs.size() > 1 ? frame : 0]);
      if (!read) return fail(err, exit_file, read.error().message());
      source = std::move(*read);
    }
    // The carriage return makes each count overwrite the one before, and the flush shows it
    // although no newline follows.
    if (show_progress) err << "\rframe " << frame + 1 << "/" << options.frames << std::flush;
    auto rendered = effect.render(source, {double(frame), mode, options.frames > 1});
    // Ends the progress line after the last frame or a failed render, so that what is printed next
    // starts on its own line.
    if (show_progress && (!rendered || frame + 1 == options.frames)) err << "\n";
    reporter.flush();
    if (!rendered) return fail(err, exit_render_failed, "frame " + std::to_string(frame) + ": " + rendered.error().message());
    const Frame& result = *rendered;
    if (Error error = pending.write((*paths)[frame], [&](const auto& temporary) { return write_frame(result, temporary); }))
      return fail(err, exit_file, error.message());
  }
  // Ending the sequence can fail too, so it comes before the commit: on an error here the output
  // paths are still untouched.
  Error ended = effect.end_sequence(0, last, mode);
  reporter.flush();
  if (ended) return fail(err, exit_render_failed, ended.message());
  if (Error error = pending.commit()) return fail(err, exit_file, error.message());
  return exit_ok;
}

}  // namespace

// Help is answered before a host exists, so it works even where creating one would fail. The
// self-check takes precedence over a listing when both are set.
int run(const Options& options, std::ostream& out, std::ostream& err, bool show_progress) {
  if (options.help) {
    out << usage_text();
    return exit_ok;
  }
  auto host = Host::create();
  if (!host) return fail(err, exit_plugin, host.error().message());
  if (options.self_check) return self_check(options, **host, out, err);
  return render_frames(options, **host, out, err, show_progress);
}

}  // namespace velumbra::render
