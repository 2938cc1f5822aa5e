#pragma once
// quovel-calc TEXT1 ... TEXT5: one case from the command line.

#include <array>
#include <string>

#include "tools/quovel-calc/calc_output.h"

namespace quovel {

// Prints the case on standard output. A text that does not fit a field is a usage error.
int runSingle(const std::array<std::string, Preconditions::kFieldCount>& utf8Texts,
              OutputFormat format);

}  // namespace quovel
