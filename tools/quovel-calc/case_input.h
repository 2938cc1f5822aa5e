#pragma once
// The case of a what-if or report run: five command-line texts or a case file, as --png
// takes them.

#include <optional>
#include <string>

#include "tools/quovel-calc/single.h"

namespace quovel {

struct CaseInput {
    std::optional<CommandLineTexts> texts;  // or
    std::optional<std::string> caseFile;
};

// The texts in their fields, or none after the message on stderr; status is then the exit
// status (usage for a text that does not fit, failure for a file that cannot be read).
std::optional<Preconditions> readCaseInput(const CaseInput& input, int& status);

}  // namespace quovel
