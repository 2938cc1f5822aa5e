// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A case file's co-owners under today's law: each owner's part as the comparison window
// computes it and the household's total, or with --share the one owner holding that share.

#include "tools/quovel-calc/case_input.h"
#include "tools/quovel-calc/single.h"

namespace quovel {

// For a case whose file lists owners; the status to exit with. CSV is one seller's table with
// one header, so a household is refused there (each owner's rows come with --share).
int runHousehold(const InputCase& read, const CaseOutput& output);

}  // namespace quovel
