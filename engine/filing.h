// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Whether the sale needs a return, and by when.

#include <optional>

#include "engine/sale_tax.h"

namespace quovel {

// 15 March of the year after the sale, or the Monday after when that is a Saturday or Sunday.
// None for a year before the rule's first.
std::optional<Date> filingDeadline(Date sold);

// A return is needed when the best applicable regime taxes the gain or claims a special
// provision (the special deduction, the reduced rate, the deferral), or a loss provision is
// claimed. Reads the regimes, the loss and the best choice of r.
Filing filingFor(const SaleResult& r, std::optional<Date> sold);

}  // namespace quovel
