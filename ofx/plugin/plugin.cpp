/*
 * Renders one frame per host call: it checks the output clip, folds the parameters into a state,
 * and gives that state with both clips to a processor. Failures inside travel as exceptions to
 * render, which turns them into a host status and, except for the silent memory case, an error
 * message.
 */
#include "ofx/plugin/plugin.h"

#include "engine/output/overlay_images.h"
#include "gpu/device.h"
#include "gpu/texture.h"
#include "ofx/plugin/render_processor.h"
#include "platform/user.h"

namespace velumbra::ofx {

Plugin::Plugin(OfxImageEffectHandle handle, const std::shared_ptr<platform::User>& user, plugin::Group first,
               plugin::Group second)
    : Interaction(handle, user, first, second) {}

// Compares the size of the render window only, not its position: x from 10 to 210 with y from 0 to
// 180 gives 200 by 180 and returns false, while 180 by 200 returns true.
bool Plugin::check_rendering(const OFX::RenderArguments& args) {
  const int width = args.renderWindow.x2 - args.renderWindow.x1;
  const int height = args.renderWindow.y2 - args.renderWindow.y1;
  return !((width == 200 && height == 180) || (width == 550 && height == 500));
}

// Does not return: the last call throws the status, so the message has to be sent before it.
void Plugin::fail(const std::string& text, OfxStatus status) {
  OFX::Log::error(true, " *** Plugin::render error:  %s", text.c_str());
  sendMessage(OFX::eMessageError, text, text);
  OFX::throwSuiteStatusException(status);
}

void Plugin::purgeCaches() {
  overlay::clear_caches();
  device::purge_caches();
}

void Plugin::render(const OFX::RenderArguments& args) {
  try {
    render_frame(args);
  } catch (const SilentMemoryFailure&) {
    OFX::throwSuiteStatusException(kOfxStatErrMemory);
  } catch (const texture::memory_exception& e) {
    fail(e.what(), kOfxStatErrMemory);
  } catch (const std::bad_alloc& e) {
    fail(e.what(), kOfxStatErrMemory);
  } catch (const std::exception& e) {
    fail(e.what(), kOfxStatFailed);
  } catch (...) {
    fail("", kOfxStatFailed);
  }
}

void Plugin::render_frame(const OFX::RenderArguments& args) {
  OFX::Clip* output = output_clip_;
  // The null test comes first, so depth and components are asked only of an existing clip.
  if (!output || output->getPixelDepth() != OFX::eBitDepthFloat ||
      output->getPixelComponents() != OFX::ePixelComponentRGBA) {
    OFX::Log::error(true, " *** Plugin::render: %p", static_cast<void*>(output));
    if (output) {
      OFX::Log::error(true, " *** Plugin::render: depth = %i, component = %i", output->getPixelDepth(),
                      output->getPixelComponents());
    }
    OFX::throwSuiteStatusException(kOfxStatErrUnsupported);
  }

  State state;
  if (check_rendering(args)) {
    // Only this branch touches the instance's shared state; the other works on a fresh local one
    // and leaves the stored parameters as they were.
    state = update_state(args);
  } else {
    // Left alone, but never left undefined: the frame is the source unchanged.
    state.enabled = false;
  }
  Processor processor(*this, state);
  processor.set_context(source_clip_, output, args).process();
}

}  // namespace velumbra::ofx
