#pragma once
// The command queue handle that the render path passes through every pass: an opaque pointer to
// the back end's queue (an OpenCL `cl_command_queue`). A pass never owns or releases it.

namespace velumbra {

using CommandQueue = const void*;

}  // namespace velumbra
