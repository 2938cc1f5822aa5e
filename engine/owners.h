// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A home held in shares: each owner's part computed as a seller of his own, with his own
// deduction, bands and rounding, and the household's total as the sum of the owners.

#include <optional>
#include <span>
#include <variant>
#include <vector>

#include "engine/sale_tax.h"

namespace quovel {

inline constexpr int kMaxOwners = 4;

struct Owner {
    Share share;
    SaleDetails details;  // his own dates and conditions; the share is set from the one above
};

struct HouseholdResult {
    std::vector<SaleResult> owners;
    std::vector<std::optional<Scenario>> best;    // each owner's applicable regime with the lowest tax
    std::array<Yen, kScenarioCount> tax{};        // each regime's tax summed over the owners
    std::array<Yen, kScenarioCount> netProceeds{};
    Yen bestTax = 0;                              // the sum of each owner's best tax
};

using HouseholdOutcome = std::variant<HouseholdResult, SaleError>;

// One to four owners whose shares sum to 1. The amounts are the whole property's.
HouseholdOutcome computeHousehold(RuleSetId rules, const SaleAmounts& amounts, std::span<const Owner> owners);

}  // namespace quovel
