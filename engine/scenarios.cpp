// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/simulation.h"

namespace quovel {

namespace {

// Each formula runs in extended precision; a quantity is rounded to double where it is stored.
using Ext = long double;

// Rates are the doubles nearest to their decimals; amounts are exact whole numbers.
constexpr double kMinimumCostShare = 0.05;
constexpr Ext kSpecialDeduction = 30'000;
constexpr double kShortTermRate = 0.52;
constexpr Ext kShortTermDeduction = 500;
constexpr double kIncreaseFactor = 1.1;
constexpr double kLongTermRate = 0.39;
constexpr Ext kReducedRateThreshold = 60'000;
constexpr double kReducedRate = 0.14;
constexpr double kUpperReducedRate = 0.2;
constexpr Ext kUpperReducedSubtrahend = 3'600;

constexpr double stored(Ext x) { return static_cast<double>(x); }

struct Bracket {
    Ext above;
    double rate;
    Ext subtrahend;
};

// The first row whose threshold x exceeds applies; the last row also takes zero and below.
constexpr Bracket kSchedule[] = {
    {20'000, 0.65, 4'255}, {10'000, 0.55, 2'255}, {6'000, 0.45, 1'255},
    {5'500, 0.35, 655},    {3'000, 0.30, 380},    {1'600, 0.20, 80},
};
constexpr double kLowestRate = 0.15;

// The acquisition cost counts as at least 5 % of the revenue. Never stored: stays extended.
Ext chosenCost(std::int32_t revenue, std::int32_t cost) {
    const Ext deemed = Ext(kMinimumCostShare) * revenue;
    return cost >= deemed ? Ext(cost) : deemed;
}

void setRow(ScenarioValues& out, Scenario s, double gain, std::int32_t revenue,
            std::int32_t expenses, double tax) {
    out.at(s, ResultRow::Gain) = gain;
    out.at(s, ResultRow::Revenue) = revenue;
    out.at(s, ResultRow::Expenses) = expenses;
    out.at(s, ResultRow::Tax) = tax;
    out.at(s, ResultRow::NetProceeds) = stored((Ext(revenue) - expenses) - tax);
}

}  // namespace

double progressiveTax(double x) {
    for (const Bracket& b : kSchedule) {
        if (x > b.above) return stored(Ext(b.rate) * x - b.subtrahend);
    }
    return stored(Ext(kLowestRate) * x);
}

ScenarioValues computeScenarios(const Preconditions& texts) {
    const std::int32_t I = parseAmount(texts.totalIncome);
    const std::int32_t R = parseAmount(texts.transferRevenue);
    const std::int32_t A = parseAmount(texts.acquisitionCost);
    const std::int32_t E = parseAmount(texts.transferExpenses);
    const std::int32_t P = parseAmount(texts.replacementPrice);

    ScenarioValues out;

    const double G = R == 0 ? 0.0 : stored(Ext(R) - chosenCost(R, A) - E - kSpecialDeduction);

    const double S1 = stored(Ext(kShortTermRate) * G);
    const double x = stored(Ext(I) + (Ext(G) - kShortTermDeduction));
    const double S2 = stored(Ext(kIncreaseFactor) * (Ext(progressiveTax(x)) - progressiveTax(I)));
    setRow(out, Scenario::ShortTerm, G, R, E, S1 > S2 ? S1 : S2);

    setRow(out, Scenario::LongTerm, G, R, E, stored(Ext(kLongTermRate) * G));

    const double reducedTax = G > kReducedRateThreshold
                                  ? stored(Ext(kUpperReducedRate) * G - kUpperReducedSubtrahend)
                                  : stored(Ext(kReducedRate) * G);
    setRow(out, Scenario::ReducedRate, G, R, E, reducedTax);

    // No special deduction; the gain shrinks in proportion to what is reinvested.
    double G4 = 0.0;
    if (R != 0) {
        const Ext kept = Ext(R) - P;
        const Ext X = kept - ((chosenCost(R, A) + E) * kept) / R;
        G4 = X < 0 ? 0.0 : stored(X);
    }
    setRow(out, Scenario::Replacement, G4, R, E, stored(Ext(kLongTermRate) * G4));

    return out;
}

}  // namespace quovel
