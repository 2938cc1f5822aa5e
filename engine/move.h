// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The whole move: each way of treating the sale beside the new home's loan credit it leaves.
// Claiming the 3,000万 deduction, the reduced rate or the replacement provision on the sale in
// the year of moving in, the two years before or the three after bars the credit for its whole
// term (措置法41条24項, tax answers No.1213 and 1214, sales from 2020-04-01); the loss
// provisions (41条の5, 41条の5の2) and the vacant home's deduction do not.

#include <array>
#include <optional>
#include <span>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/home_loan_credit.h"
#include "engine/owners.h"

namespace quovel {

// The ways of treating the sale, by key: the regimes in their order, then declining the
// special deduction.
inline constexpr std::array<std::string_view, kScenarioCount + 1> kTreatmentKeys = {"shortTerm", "longTerm", "reducedRate",
                                                                                    "replacement", "declined"};

// A treatment's name: the regime's, or declining the deduction under the regime it leaves.
Message treatmentName(std::string_view key, Scenario regime);

struct MoveTreatment {
    std::string_view key;           // shortTerm|longTerm|reducedRate|replacement|declined
    Scenario regime{};              // the regime the sale is taxed under
    Message name;
    bool saleRelief = false;        // claims a provision that bars the credit
    Yen saleTax = 0;
    Yen creditTotal = 0;            // what the credit takes off over its term; 0 when barred
    Yen net = 0;                    // saleTax - creditTotal
};

struct MoveAnswer {
    std::vector<MoveTreatment> treatments;  // in the order of the regimes, declining last
    std::size_t best = 0;                   // the lowest net; a tie goes to the earlier
    NewHome home;
    CreditSchedule credit;
    int barredFrom = 0, barredTo = 0;       // the years of sale in which claiming the relief bars the credit
    bool saleBars = false;                  // the sale's year is among them
    Yen specialDeduction = 0;               // the law's special deduction for the sale, which its line names
    int saleYear = 0;
    bool ownLoan = true;                    // false: a co-owner with no loan of his own, and no credit
};

// The first day of sale the comparison covers.
Date firstMoveSale();

// The sale as computeSale takes it, the new home as creditSchedule does; a SaleError names the
// entry that is wrong.
std::variant<MoveAnswer, SaleError> computeMove(RuleSetId rules, const SaleAmounts& amounts, const SaleDetails& details,
                                                const NewHome& home);

// One co-owner's part of the move: his sale's details as computeHousehold takes them, and his
// own loan on the new home; without one he has no credit, though the home's move-in date still
// sets the years his relief would bar (the home is the household's).
struct OwnerMove {
    Share share;
    SaleDetails details;
    NewHome home;          // the new home; its loan is his own only when ownLoan
    bool ownLoan = false;
};

struct HouseholdMove {
    std::vector<MoveAnswer> owners;  // each on his own share, with his own loan and credit
    std::vector<Share> shares;
    Yen totalNet = 0;                // the sum of each owner's best net
};

// Each owner's move and the household's total; the shares must sum to 1. His income tax and
// incomes, where his home gives none, are those of his sale's details (the first text for the
// first owner). A SaleError names the owner.
std::variant<HouseholdMove, SaleError> computeHouseholdMove(RuleSetId rules, const SaleAmounts& amounts,
                                                            std::span<const OwnerMove> owners);

// The treatments and the schedule as tables of texts in both languages, figures in yen with
// separators: the window and the report show them as they are.
struct MoveTable {
    std::vector<Message> headings;
    std::vector<std::vector<Message>> rows;
    bool operator==(const MoveTable&) const = default;
};
MoveTable treatmentTable(const MoveAnswer& a);  // the best marked ＊
MoveTable scheduleTable(const MoveAnswer& a);

// The lines that say the answer in words: the best and what it rests on, the barred years, the
// unmet condition.
std::vector<Message> moveLines(const MoveAnswer& a);

// The household's answer in words: each owner's best (and why he has no credit), the years
// the relief bars the credit, and the total.
std::vector<Message> householdMoveLines(const HouseholdMove& h);

}  // namespace quovel
