// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The five texts as today's law reads them: each a plain whole number of thousands of yen,
// taken as whole yen.

#include <variant>

#include "engine/sale_tax.h"

namespace quovel {

// Blanks around the number are allowed, an empty text is 0, one leading minus is kept for the
// engine's range check. A comma, a blank inside, a letter or a full-width digit is refused with
// the field's name (and the text, when it is plain ASCII), never read in part.
std::variant<SaleAmounts, SaleError> strictAmountsOf(const Preconditions& texts);

// The texts as the rule set reads them: the original rules as they always did, a dated set
// strictly.
std::variant<SaleAmounts, SaleError> amountsUnder(RuleSetId rules, const Preconditions& texts);

}  // namespace quovel
