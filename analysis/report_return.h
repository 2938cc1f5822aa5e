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

// The figures of the report's case, or why there are none: the case cannot be computed, or
// the regime does not apply.
std::variant<std::vector<ReturnFigures>, Message> reportReturnFigures(const ReportCase& report);

// The pages: one per owner with his figures, or one with the reason in their place.
std::vector<ReportContent> returnPages(const ReportCase& report);

}  // namespace quovel
