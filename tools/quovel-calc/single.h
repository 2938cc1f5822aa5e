// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One case: from five command-line texts or from a case file, printed or drawn; and the save
// of five texts as a case file.

#include <array>
#include <optional>
#include <string>

#include "tools/quovel-calc/calc_output.h"
#include "tools/quovel-calc/case_rules.h"

namespace quovel {

using CommandLineTexts = std::array<std::string, Preconditions::kFieldCount>;

struct CaseOutput {
    OutputFormat format = OutputFormat::Table;
    std::optional<std::string> picturePath;  // a PNG of the window instead of text
    CaseRules rules;                         // the original ones with a picture
    std::optional<Scenario> regime;          // the return's; the best applicable one when none
};

// A text that does not fit a field, or that the rules refuse, is a usage error.
int runSingle(const CommandLineTexts& utf8Texts, const CaseOutput& output);

// Read into a new, empty case as the open command reads it; a file that cannot be opened
// fails with the open command's message. Under a dated rule set the dates and the building
// the file keeps count, each replaced by the one the command line gives.
int runCaseFile(const std::string& path, const CaseOutput& output);

// Writes the texts as the save command does; a failure gives the save command's message.
int runWrite(const std::string& path, const CommandLineTexts& utf8Texts);

}  // namespace quovel
