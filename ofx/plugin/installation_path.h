#pragma once
// Where the plug-in is installed: the base of its GPU library and of its external applications.

#include <string>

namespace velumbra {

// The bundle that holds the loaded plug-in library (else the standard installation folder).
std::string get_installation_path();

}  // namespace velumbra
