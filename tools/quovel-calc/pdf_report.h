// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// --pdf FILE: the one-page report of the case.

#include <string>

#include "tools/quovel-calc/case_input.h"

namespace quovel {

// Under a dated rule set the report shows the sale's details and computes with them.
int runPdfReport(const CaseInput& input, const std::string& pdfPath, const CaseRules& rules);

}  // namespace quovel
