#pragma once
// The --list table: every parameter of an effect's context with its type, default and range.

#include <ostream>

#include "tools/host/effect.h"

namespace velumbra::render {

void print_parameters(std::ostream& out, const host::Effect& descriptor);

}  // namespace velumbra::render
