#pragma once
// SIGINT, SIGTERM and SIGHUP end velumbra-render without leaving temporaries or created folders.
// No work is done in a signal handler: the signals are blocked in every thread and one thread waits
// for them, discards the pending outputs (PendingOutputs::discard_all) and then ends the process as
// the signal would have.

namespace velumbra::render {

// Call first thing in main, before any other thread starts: the threads started later (the host's,
// the OpenCL driver's) inherit the blocked signals. A signal the process ignores (nohup) stays ignored.
void end_cleanly_on_signals();

}  // namespace velumbra::render
