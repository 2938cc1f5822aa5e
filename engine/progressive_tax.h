// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The income tax on ordinary income at the progressive rates in force for a year, for what a
// loss set against this year's other income saves.

#include <optional>

#include "engine/sale_tax.h"

namespace quovel {

// Before the surtax, on the taxable income cut down to 1,000 yen; none before the earliest
// table.
std::optional<Yen> progressiveIncomeTax(Yen taxableIncome, Date on);

}  // namespace quovel
