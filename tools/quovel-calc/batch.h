// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// quovel-calc --batch: one case per input line, five texts separated by tabs.

#include <cstddef>
#include <cstdio>

#include "tools/quovel-calc/calc_output.h"
#include "tools/quovel-calc/case_rules.h"

namespace quovel {

// Longer than any line of five 7-byte texts can be in UTF-8; a longer one is refused unread.
inline constexpr std::size_t kMaxBatchLineBytes = 1024;

// Streams cases from inFd to outFd. A refused line is named with its line number on err and
// gets an error line in the output. Returns an exit status: 1 if any line was refused or
// reading or writing failed. Every line is computed under the same rules and details, which
// the caller has checked (detailsError); a line whose amounts the rules refuse is refused.
int runBatch(int inFd, int outFd, std::FILE* err, OutputFormat format, const CaseRules& rules = {});

}  // namespace quovel
