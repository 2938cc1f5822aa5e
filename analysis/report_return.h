// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The report's second page, only when asked: the figures for the return of its case (the
// statement of the sale, the separate-taxation schedule, the documents), for the regime chosen
// or the best applicable one.

#include <variant>
#include <vector>

#include "analysis/report_content.h"
#include "engine/return_figures.h"

namespace quovel {

// The pages of the figures the report is given: one per owner, or one with the reason in
// their place; none when it is given none.
std::vector<ReportContent> returnPages(const ReportCase& report);

}  // namespace quovel
