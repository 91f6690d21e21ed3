#pragma once
// Which OpenFX standard the host acts on. The extended host knows the 1.4 standard plus what this
// project uses beyond it; the plain 1.4 host knows the 1.4 properties and suites alone, as many
// hosts in use do, so that a plug-in can be shown to cope with a host that lacks the rest.

#include <string_view>

namespace velumbra::host {

enum class Standard {
  extended,   // 1.4, the OpenCL render extension, the 1.5 string choice and spatial awareness
  plain_1_4,  // 1.4 only
};

// Properties that are not part of the 1.4 standard: a plain 1.4 host has none of them and
// answers kOfxStatErrUnknown when a plug-in names one.
bool is_beyond_1_4(std::string_view property);

}  // namespace velumbra::host
