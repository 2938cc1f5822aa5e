#pragma once
// --pdf FILE: the one-page report of the case.

#include <optional>
#include <string>

#include "engine/sale_tax.h"
#include "tools/quovel-calc/case_input.h"

namespace quovel {

int runPdfReport(const CaseInput& input, const std::string& pdfPath, const std::optional<SaleDetails>& details = {});

}  // namespace quovel
