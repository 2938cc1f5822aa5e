// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the sale computation's files share; not for callers.

#include "engine/sale_tax.h"

namespace quovel::sale {

using Wide = __int128;

// Thousands of yen as the user wrote them, to whole yen; none for a fraction of a yen.
std::optional<Yen> yenOf(double thousands);

Yen floorDiv(Wide n, Wide d);  // d > 0
Wide pow10(int n);
// floor(yen x rate)
Yen times(Yen yen, Decimal rate);
Yen cutDown(Yen yen, Yen step);
Yen thousandsToYen(Decimal thousands);  // whole yen

// The whole years from `from` to `to`, 0 when `to` is earlier.
int fullYears(Date from, Date to);
HoldingPeriod holdingPeriod(Date acquired, Date sold);
// The first 1 January on which a holding from `acquired` is over `years`.
Date firstJanuaryHeldOver(Date acquired, int years);

Message reasonText(Reason r, int heldYears, Yen revenueLimit);
Message nextRegimeHint(Scenario s, Date from, Yen taxSaved);

}  // namespace quovel::sale
