#include "tools/render/signal_cleanup.h"

#include <pthread.h>
#include <signal.h>

#include <thread>

#include "tools/render/output_paths.h"

namespace velumbra::render {

void end_cleanly_on_signals() {
  sigset_t signals;
  sigemptyset(&signals);
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
    // A blocked signal is queued even when ignored, so an ignored one is left out, as it was.
    struct sigaction action {};
    if (sigaction(signal, nullptr, &action) == 0 && action.sa_handler != SIG_IGN) sigaddset(&signals, signal);
  }
  if (pthread_sigmask(SIG_BLOCK, &signals, nullptr) != 0) return;
  std::thread([signals] {
    int signal = 0;
    if (sigwait(&signals, &signal) != 0) return;
    PendingOutputs::discard_all();
    // The default action, so the parent sees the process ended by this signal.
    ::signal(signal, SIG_DFL);
    sigset_t this_one;
    sigemptyset(&this_one);
    sigaddset(&this_one, signal);
    pthread_sigmask(SIG_UNBLOCK, &this_one, nullptr);
    raise(signal);
  }).detach();
}

}  // namespace velumbra::render
