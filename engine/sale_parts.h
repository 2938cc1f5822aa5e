// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the sale computation's files share; not for callers.

#include "engine/sale_tax.h"

namespace quovel::sale {

using Wide = __int128;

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

// An amount of the law as the law writes it: 1億円, 3,000万円 (100 million yen, 30 million yen).
Message lawAmount(Yen yen);

// A figure of the rule set's entry `name` for a sale on `day`, for the texts that quote it, so
// that no text types a figure the rules hold: its value (0 without the entry), as a whole
// number (years, months, a count), as the law writes an amount, as a percentage (0.05: 5%,
// 5 %).
Decimal lawValue(const RuleSet& rules, std::string_view name, Date day);
int lawWhole(const RuleSet& rules, std::string_view name, Date day);
Message lawAmountOf(const RuleSet& rules, std::string_view name, Date day);
Message lawPercent(const RuleSet& rules, std::string_view name, Date day);
// A span of months as the law writes it: 3年10か月, 3 years and 10 months.
Message yearsAndMonths(int months);
// first, second, third... and one, two, three... as words up to ten.
std::string ordinalWord(int n);
std::string numberWord(int n);
Message reasonText(Reason r, int heldYears, Yen revenueLimit);
Message nextRegimeHint(Scenario s, Date from, Yen taxSaved);

SaleError saleError(std::string_view field, std::string ja, std::string en);
// Whole yen from 0 to the largest amount, or the message that says why not.
std::variant<Yen, SaleError> readAmount(Exact yen, std::string_view key, std::string_view ja, std::string_view en);

// ---- The home-sale conditions (home_conditions.cpp) ----

struct Block {
    Reason reason = Reason::None;
    Message text;
};

// What the conditions need that the dates alone do not check.
std::optional<SaleError> conditionsError(const SaleDetails& d);
// The first condition that rules out 35, 31の3 and 36の2 for this sale; none when all hold.
std::optional<Block> homeSaleBlock(const RuleSet& rules, const SaleDetails& d, Date sold);
// An earlier sale's provision, within its look-back, that rules out `now` for this sale.
std::optional<Block> claimedBlock(const RuleSet& rules, const SaleDetails& d, Provision now, Date sold);
// The last day the home may be sold as a residence after the seller moved out.
Date lastDayAfterMovingOut(const RuleSet& rules, Date movedOut, Date sold);
// A provision's end, when the day is past it.
Block provisionEnded(Date end);

// ---- Inherited homes (inheritance.cpp) ----

std::optional<SaleError> inheritanceError(const SaleDetails& d);

struct Addition {
    Yen yen = 0;
    Message refused;  // why the addition given is not added
};
// The inheritance tax added to the cost: within 3 years and 10 months, at most the gain it
// would otherwise leave.
Addition inheritanceAddition(const RuleSet& rules, const SaleDetails& d, Yen given, Yen gainWithout, Date sold);

struct VacantHome {
    Yen limit = 0;  // 0 when it does not apply
    Message text;   // which deduction it is, or why there is none
};
// wholeRevenue: the price of the whole home, every heir's part together.
VacantHome vacantHomeDeduction(const RuleSet& rules, const SaleDetails& d, Yen wholeRevenue, Date sold);
// What the seller must confirm himself for the vacant-home deduction.
std::vector<Message> vacantHomeToConfirm();

// ---- Shares (owners.cpp) ----

// The owner's part of a whole amount, fractions of a yen dropped.
Yen shareOf(Yen yen, Share s);
std::optional<SaleError> shareError(const Share& s);

}  // namespace quovel::sale
