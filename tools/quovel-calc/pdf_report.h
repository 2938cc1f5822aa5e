// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// --pdf FILE: the one-page report of the case.

#include <optional>
#include <string>

#include "tools/quovel-calc/case_input.h"

namespace quovel {

// The second page with the figures for the return: for this regime, or the best applicable one.
struct ReturnPage {
    std::optional<Scenario> regime;
};

// Under a dated rule set the report shows the sale's details and computes with them. With a
// return page, a regime that does not apply is refused as --format return refuses it.
int runPdfReport(const CaseInput& input, const std::string& pdfPath, const CaseRules& rules,
                 const std::optional<ReturnPage>& returnPage = std::nullopt);

}  // namespace quovel
