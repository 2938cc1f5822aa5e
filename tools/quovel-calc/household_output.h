// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A case file's co-owners under today's law: each owner's part as the comparison window
// computes it and the household's total, or with --share the one owner holding that share.

#include <functional>

#include "tools/quovel-calc/case_input.h"
#include "tools/quovel-calc/single.h"

namespace quovel {

// How one seller's case is printed (any format, the return too); the status to exit with.
using PrintOne = std::function<int(const CalcResult&)>;

// For a case whose file lists owners; the status to exit with. With --share the owner of that
// share goes to printOne. CSV is one seller's table with one header, and a return is each
// owner's own, so a household is refused there (each owner's come with --share).
int runHousehold(const InputCase& read, const CaseOutput& output, const PrintOne& printOne);

// Every owner's part and the household's total, ending in a line feed (the table and JSON
// formats of calc_output.cpp call them).
void appendHouseholdTable(std::string& out, const HouseholdAnswer& answer);
void appendHouseholdJson(std::string& out, const HouseholdAnswer& answer);

}  // namespace quovel
