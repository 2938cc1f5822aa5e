// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The case of a run: five command-line texts or a case file, with the rules it is computed
// under.

#include <optional>
#include <string>
#include <vector>

#include "tools/quovel-calc/case_rules.h"
#include "tools/quovel-calc/single.h"

namespace quovel {

struct CaseInput {
    std::optional<CommandLineTexts> texts;  // or
    std::optional<std::string> caseFile;    // native bytes
};

struct InputCase {
    Preconditions texts;
    CaseRules rules;
    std::vector<OwnerDetails> owners{};  // a case file's co-owners, under a dated rule set
};

// The texts in their fields, and the rules given; under a dated rule set with the dates and
// the building a case file keeps, each replaced by the one given (a details line that cannot
// be read is named on stderr and left out). None after the message on stderr; status is then
// the exit status (usage for a text that does not fit, failure for a file that cannot be read).
std::optional<InputCase> readCaseInput(const CaseInput& input, const CaseRules& given, int& status);

}  // namespace quovel
