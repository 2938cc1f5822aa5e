// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// --sweep FIELD=FROM:TO:STEP: one amount of the case swept, the rows as CSV or JSON Lines and
// then the crossings; with --plot, the chart as a PNG or SVG instead.

#include <optional>
#include <string>

#include "engine/sweep.h"
#include "tools/quovel-calc/calc_output.h"
#include "tools/quovel-calc/case_input.h"
#include "tools/quovel-calc/case_rules.h"

namespace quovel {

struct SweepCommand {
    std::string option;  // FIELD=FROM:TO:STEP
    OutputFormat format = OutputFormat::Csv;  // its sweep rows (formatOf(format).sweep())
    std::optional<std::string> plotPath;  // native bytes
    CaseRules rules;
};

// A malformed option or range is a usage error, a refusal of the rules a failure.
int runSweepCommand(const CaseInput& input, const SweepCommand& command);

}  // namespace quovel
