// SPDX-License-Identifier: GPL-3.0-or-later
// What-if sweeps: each field reaches the computation, the crossings agree with a scan of every
// thousand yen, and the refusals.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/sweep.h"
#include "engine/sweep_csv.h"
#include "fixtures.h"
#include "sale_fixtures.h"
#include "sale_fixtures.h"

namespace quovel {

// For the messages of failed comparisons (found by argument-dependent lookup).
inline void PrintTo(const SweepCrossing& c, std::ostream* os) {
    // A side of the crossing may have no best regime; it prints as "none" instead of reading an
    // empty optional.
    const auto key = [](std::optional<Scenario> s) { return s ? std::string(scenarioKey(*s)) : std::string("none"); };
    *os << c.value << ' ' << key(c.before) << "->" << key(c.after);
    // Treatments are filled in for loan sweeps. There the regime can be the same on both sides, so
    // without this part a failed comparison could print two identical names.
    if (!c.beforeTreatment.empty()) *os << " (" << c.beforeTreatment << "->" << c.afterTreatment << ')';
}

namespace {

constexpr Yen k = 1000;  // yen per thousand

// Text that does not parse becomes a default date without a test failure, so a typing error in a
// date shows up later as a wrong result.
Date date(const char* iso) { return parseIsoDate(iso).value_or(Date{}); }

// Cost 10,000, expenses 2,000, replacement 60,000; the revenue is swept.
SweepRequest lawRequest(SweepField field, std::int64_t from, std::int64_t to, std::int64_t step) {
    SweepRequest r;
    // Positional, in the order total income, revenue, acquisition cost, expenses, replacement
    // price. The swept field's entry is replaced row by row; the others hold, so a sweep of the
    // cost runs at a revenue of 80,000 thousand.
    r.amounts = {0, 80'000 * k, 10'000 * k, 2'000 * k, 60'000 * k};
    r.details.askedOn = testing::kAskedOn;
    r.field = field;
    r.from = from;
    r.to = to;
    r.step = step;
    return r;
}

SweepRequest originalRequest(SweepField field, std::int64_t from, std::int64_t to, std::int64_t step) {
    // Starts from the other helper for the field, range and date asked on, then swaps the rule set
    // and puts the example's amounts in place of the ones above.
    SweepRequest r = lawRequest(field, from, to, step);
    r.rules = RuleSetId::Original;
    r.amounts = amountsOf(testing::texts(testing::kExampleTexts));
    return r;
}

// Runs a sweep that is expected to succeed. A refusal is recorded as a failure with its message,
// and the caller gets an empty table, so callers that index rows use at() or check the size first.
SweepTable table(const SweepRequest& r) {
    auto out = sweep(r);
    if (const auto* e = std::get_if<SweepError>(&out)) {
        ADD_FAILURE() << e->message.en;
        return {};
    }
    // The variant is a local that is not const, so the rows can be moved out rather than copied; a
    // sweep may hold many thousands of them.
    return std::get<SweepTable>(std::move(out));
}

// The changes of the best regime seen between neighbouring rows.
std::vector<SweepCrossing> changesOf(const SweepTable& t) {
    std::vector<SweepCrossing> out;
    // Starts at the second row, as each row is compared with the one before it; an empty table or
    // a single row gives no changes.
    for (std::size_t i = 1; i < t.rows.size(); ++i) {
        // The change is placed at the first value with the new best regime, the same convention as
        // the sweep's own crossings. It is exact to the thousand only when the table's step is 1.
        if (t.rows[i].best != t.rows[i - 1].best) out.push_back({t.rows[i].value, t.rows[i - 1].best, t.rows[i].best});
    }
    return out;
}

TEST(Sweep, RowsRunFromToInStepsAndEndAtTo) {
    std::vector<std::int64_t> values;
    // runSweep hands over rows through the callback and returns the crossings, or an error in
    // their place.
    auto crossings = runSweep(lawRequest(SweepField::Revenue, 0, 10, 3), [&](const SweepRow& r) { values.push_back(r.value); });
    ASSERT_TRUE(std::holds_alternative<std::vector<SweepCrossing>>(crossings));
    // 10 is not a multiple of 3 from 0, so the end is added as a shorter last step.
    EXPECT_EQ(values, (std::vector<std::int64_t>{0, 3, 6, 9, 10}));
    // checkSweep returns the number of rows: a range of one point counts as 1.
    EXPECT_EQ(std::get<std::int64_t>(checkSweep(lawRequest(SweepField::Revenue, 5, 5, 1))), 1);
    // The range 0 to 9 by 3 lands on its end, which must not be counted twice: 0, 3, 6, 9 are 4
    // rows.
    EXPECT_EQ(std::get<std::int64_t>(checkSweep(lawRequest(SweepField::Revenue, 0, 9, 3))), 4);
    // From 1 to 10,000,000 by 1 is exactly the largest count allowed; the refusal test starts at 0
    // and is one row over.
    EXPECT_EQ(std::get<std::int64_t>(checkSweep(lawRequest(SweepField::Revenue, 1, 10'000'000, 1))), kMaxSweepSteps);
}

// A long table is computed in runs of rows on several threads: it holds the rows and crossings
// runSweep gives one row after another, the last row at `to`.
TEST(Sweep, ALongTableIsTheRowsOneAfterAnother) {
    // In each of these the end does not fall on a step, so the last, shorter step also has to
    // survive the split into runs. The third has fewer rows than a split might expect: 0, 119,999
    // and 120,000.
    const SweepRequest longOnes[] = {
        lawRequest(SweepField::Revenue, 0, 150'000, 7),          // 21,429 rows, the last one short
        originalRequest(SweepField::Cost, 0, 130'000, 3),
        lawRequest(SweepField::Replacement, 0, 120'000, 119'999),  // two rows and the end
    };
    for (const SweepRequest& r : longOnes) {
        std::vector<SweepRow> oneByOne;
        auto crossings = runSweep(r, [&](const SweepRow& row) { oneByOne.push_back(row); });
        ASSERT_TRUE(std::holds_alternative<std::vector<SweepCrossing>>(crossings));
        const SweepTable t = table(r);
        // The sizes must agree before the loop indexes both lists by the same number.
        ASSERT_EQ(t.rows.size(), oneByOne.size()) << r.step;
        for (std::size_t i = 0; i < t.rows.size(); ++i) {
            ASSERT_EQ(t.rows[i].value, oneByOne[i].value) << r.step << " row " << i;
            ASSERT_EQ(t.rows[i].best, oneByOne[i].best) << r.step << " row " << i;
            for (int s = 0; s < kScenarioCount; ++s) ASSERT_EQ(t.rows[i].regimes[s].tax, oneByOne[i].regimes[s].tax) << i;
        }
        EXPECT_EQ(t.rows.back().value, r.to);
        // A change of regime may fall between the last row of one run and the first of the next;
        // comparing the whole list shows that none is lost or reported twice at such a seam.
        EXPECT_EQ(t.crossings, std::get<std::vector<SweepCrossing>>(crossings)) << r.step;
    }
}

// Each field replaces its own amount: the row is the computation of the case with that amount.
TEST(Sweep, EachFieldReachesItsAmount) {
    // Typed building details, so that the building cost sweep has something to replace and the
    // depreciation depends on it.
    const SaleDetails building{.acquired = date("2006-03-01"), .sold = date("2026-03-01"), .buildingCost = Exact{5'000 * k},
                               .structure = Structure::ReinforcedConcrete};
    // Indexed by the numeric value of the sweep field, so the order here must follow the enum. The
    // building cost is not among the amounts and the loan is skipped, so neither may be looked up
    // in this list.
    Yen SaleAmounts::*const members[] = {&SaleAmounts::totalIncome, &SaleAmounts::revenue, &SaleAmounts::acquisitionCost,
                                            &SaleAmounts::expenses, &SaleAmounts::replacementPrice};
    for (int f = 0; f < kSweepFieldCount; ++f) {
        const auto field = static_cast<SweepField>(f);
        if (field == SweepField::Loan) continue;  // the move's, below
        // A different value for each field, so that an amount landing in the wrong place gives a
        // different result. The cost, at index 2, becomes 8,000, still above the building's 5,000.
        const std::int64_t value = 7'000 + 500 * f;  // the building stays within the cost
        // From and to are equal, so the table has the single row that is compared.
        SweepRequest law = lawRequest(field, value, value, 1);
        law.details = building;
        SaleAmounts amounts = law.amounts;
        SaleDetails details = building;
        if (field == SweepField::BuildingCost) {
            details.buildingCost = Exact{value * k};
        } else {
            amounts.*members[f] = value * k;
        }
        // The expectation comes from the plain sale computation with the amount written in by
        // hand, without going through the sweep.
        const SaleResult expected = std::get<SaleResult>(computeSale(RuleSetId::Current, amounts, testing::asked(details)));
        const SweepRow row = table(law).rows.at(0);
        for (int i = 0; i < kScenarioCount; ++i) {
            // Rows hold thousands of yen while the sale result is in yen, hence the conversion.
            EXPECT_EQ(row.regimes[i].tax, toThousands(expected.regimes[i].tax)) << sweepFieldKey(field) << " " << i;
            EXPECT_EQ(row.regimes[i].netProceeds, toThousands(expected.regimes[i].netProceeds)) << sweepFieldKey(field);
            EXPECT_EQ(row.regimes[i].applies, expected.regimes[i].applies) << sweepFieldKey(field);
        }
        EXPECT_EQ(row.best, bestRegime(expected)) << sweepFieldKey(field);

        // The original rules have no building cost and refuse such a sweep, so the second half is
        // skipped for it.
        if (field == SweepField::BuildingCost) continue;
        testing::Texts texts = testing::kExampleTexts;
        // The original rules read their amounts as texts in thousands, in the same order as the
        // fields, so the value goes in unscaled.
        texts[f] = std::to_string(value);
        const ScenarioValues v = computeScenarios(testing::texts(texts));
        const SweepRow old = table(originalRequest(field, value, value, 1)).rows.at(0);
        for (int i = 0; i < kScenarioCount; ++i) {
            EXPECT_EQ(old.regimes[i].tax, v.at(Scenario(i), ResultRow::Tax)) << sweepFieldKey(field);
            EXPECT_EQ(old.regimes[i].netProceeds, v.at(Scenario(i), ResultRow::NetProceeds)) << sweepFieldKey(field);
            // Under the original rules every regime counts as applicable, so the best one is
            // simply that with the lowest tax.
            EXPECT_TRUE(old.regimes[i].applies);
        }
        EXPECT_EQ(old.best, lowestTaxRegime(v)) << sweepFieldKey(field);
    }
}

TEST(Sweep, CrossingsAreExactAndAgreeWithAScanOfEveryThousand) {
    const SweepRequest scans[] = {
        lawRequest(SweepField::Revenue, 0, 150'000, 1),
        lawRequest(SweepField::Replacement, 0, 120'000, 1),
        originalRequest(SweepField::Revenue, 0, 250'000, 1),
        originalRequest(SweepField::Cost, 0, 130'000, 1),
    };
    for (const SweepRequest& fine : scans) {
        const std::string name = std::string(ruleSet(fine.rules).key) + " " + std::string(sweepFieldKey(fine.field));
        // At a step of 1 the neighbouring rows are a thousand yen apart, so comparing them finds
        // every change there is; this list is the reference for the wider steps.
        const std::vector<SweepCrossing> expected = changesOf(table(fine));
        // Without a change in the range the comparisons below would pass on two empty lists.
        EXPECT_FALSE(expected.empty()) << name;
        EXPECT_EQ(table(fine).crossings, expected) << name;
        // Steps this wide jump over the crossings, so the sweep must search between two rows to
        // find the exact thousand; the answer may not depend on the step.
        for (std::int64_t step : {7'919, 30'011}) {
            SweepRequest coarse = fine;
            coarse.step = step;
            EXPECT_EQ(table(coarse).crossings, expected) << name << " step " << step;
        }
    }
    // The replacement provision ends above a revenue of 100 million yen.
    const std::vector<SweepCrossing> revenue = table(lawRequest(SweepField::Revenue, 0, 150'000, 10'000)).crossings;
    // Up to 42,000 the gain is 42,000 - 10,000 - 2,000 = 30,000, which the deduction cancels. The
    // regimes tie at no tax and the first, short-term, is kept. One thousand more is taxed
    // everywhere but under the replacement.
    EXPECT_EQ(revenue, (std::vector<SweepCrossing>{{42'001, Scenario::ShortTerm, Scenario::Replacement},
                                                   {100'001, Scenario::Replacement, Scenario::ReducedRate}}));
}

TEST(Sweep, OnlyApplicableRegimesAreBest) {
    // Held 3 years: only the short-term rate applies, though it taxes the most.
    SweepRequest r = lawRequest(SweepField::Revenue, 90'000, 110'000, 5'000);
    // Replaces the details as a whole, so the date asked on that lawRequest set is dropped too.
    r.details = {.acquired = date("2023-01-10"), .sold = date("2026-06-30")};
    const SweepTable t = table(r);
    for (const SweepRow& row : t.rows) {
        EXPECT_EQ(row.best, Scenario::ShortTerm);
        // Index 1 is the long-term regime, the second in the order of scenarios.
        EXPECT_FALSE(row.regimes[1].applies);
    }
    // The range passes 100,000, where the same amounts without these dates change regime at
    // 100,001; a regime that does not apply must not cause a crossing.
    EXPECT_TRUE(t.crossings.empty());
}

// The loan sweep's case: a gain of 50,000 - 40,000 - 2,000 = 8,000 thousand on a home lived in
// since 2010, sold 2026-03-31, and december2025()'s new home.

SweepRequest loanRequest(std::int64_t from, std::int64_t to, std::int64_t step) {
    SweepRequest r = lawRequest(SweepField::Loan, from, to, step);
    // The replacement price is 0 here: the new home enters through its own details and not as an
    // amount of the sale.
    r.amounts = {0, 50'000 * k, 40'000 * k, 2'000 * k, 0};
    r.details.acquired = date("2010-04-01");
    r.details.movedIn = date("2010-05-01");
    r.details.sold = date("2026-03-31");
    r.home = testing::december2025();
    return r;
}

// Finds a treatment by its key, or gives null when the row does not have it. The pointer refers
// into the row, so the row must outlive it; callers keep the row in a variable for that reason.
const SweepTreatment* treatmentOf(const SweepRow& row, std::string_view key) {
    for (const SweepTreatment& t : row.treatments) {
        if (t.key == key) return &t;
    }
    return nullptr;
}

TEST(LoanSweep, TheCreditOvertakesTheDeductionWhereWorkedByHand) {
    // Claiming the 3,000万 deduction: tax 0, the credit barred, net 0. Declining it: 8,000,000
    // x 20.315 % = 1,625,200 of tax, less the credit. A loan of L thousand moved in in December
    // is repaid from January: year-end balances L x (39 - y) / 39 thousand for y = 0 ... 12, each
    // 0.7 % (7 L (39 - y) / 39 yen) rounded down to 100 yen, all within the 300,000 of income
    // tax. At L = 21,114 the years give 147,700 144,000 140,200 136,400 132,600 128,800 125,000
    // 121,200 117,400 113,600 109,900 106,100 102,300 = 1,625,200: net 0, a tie, which stays
    // with the deduction. At 21,115 the first year's 147,805 rounds to 147,800: 1,625,300, net
    // -100 yen, and declining wins from there.
    const SweepCrossing expected{21'115, Scenario::LongTerm, Scenario::LongTerm, "longTerm", "declined"};
    // The crossing must come out the same when each thousand is a row and when the rows are up to
    // 7,919 apart.
    for (std::int64_t step : {1, 1'000, 7'919}) {
        const SweepTable t = table(loanRequest(0, 40'000, step));
        ASSERT_FALSE(t.rows.empty()) << step;
        EXPECT_EQ(t.crossings, std::vector<SweepCrossing>{expected}) << step;
    }
    // Computes one row for a given loan directly. The loan is a separate argument and may lie
    // outside the request's range of 0 to 1.
    const auto rowAt = [](std::int64_t loan) { return std::get<SweepRow>(sweepRow(loanRequest(0, 1, 1), loan)); };
    const SweepRow tie = rowAt(21'114), past = rowAt(21'115);
    EXPECT_EQ(tie.bestTreatment, "longTerm");
    ASSERT_NE(treatmentOf(tie, "declined"), nullptr);
    // In thousands of yen, with the hundreds as a decimal: 1,625,200 yen.
    EXPECT_EQ(treatmentOf(tie, "declined")->creditTotal, 1'625.2);
    EXPECT_EQ(treatmentOf(tie, "declined")->net, 0);
    EXPECT_EQ(past.bestTreatment, "declined");
    EXPECT_EQ(treatmentOf(past, "declined")->saleTax, 1'625.2);
    EXPECT_EQ(treatmentOf(past, "declined")->creditTotal, 1'625.3);
    // Net is the sale tax less the credit, so below zero means money back: 1,625.2 - 1,625.3 =
    // -0.1, or 100 yen.
    EXPECT_EQ(treatmentOf(past, "declined")->net, -0.1);
    const SweepTreatment* claimed = treatmentOf(past, "longTerm");
    ASSERT_NE(claimed, nullptr);
    // Relief on the sale and a credit of 0 belong together: claiming the deduction is what bars
    // the credit.
    EXPECT_TRUE(claimed->saleRelief);
    EXPECT_EQ(claimed->creditTotal, 0);
    // The case's own loan is the move as the comparison computes it.
    const SweepRow own = rowAt(39'000);
    const MoveAnswer move = std::get<MoveAnswer>(computeMove(RuleSetId::Current, loanRequest(0, 1, 1).amounts,
                                                             loanRequest(0, 1, 1).details, testing::december2025()));
    // Checked first, because the loop reads both lists by the same index.
    ASSERT_EQ(own.treatments.size(), move.treatments.size());
    for (std::size_t i = 0; i < own.treatments.size(); ++i) {
        EXPECT_EQ(own.treatments[i].key, move.treatments[i].key);
        EXPECT_EQ(own.treatments[i].net, toThousands(move.treatments[i].net)) << own.treatments[i].key;
    }
    // In the move's answer the best is an index into its treatments, while the row holds the key
    // itself.
    EXPECT_EQ(own.bestTreatment, move.treatments[move.best].key);
    // A new home in the request leaves a sweep of another amount as it was.
    SweepRequest revenue = loanRequest(40'000, 60'000, 1'000);
    revenue.field = SweepField::Revenue;
    SweepRequest bare = revenue;
    bare.home.reset();
    // Comparing the CSV texts covers the rows, the best regimes and the crossings in one check.
    EXPECT_EQ(sweepCsv(SweepField::Revenue, table(revenue)), sweepCsv(SweepField::Revenue, table(bare)));
}

TEST(LoanSweep, CsvHasEveryTreatmentAndTheCrossing) {
    // The two rows are the loans on either side of the crossing. shortTerm and replacement are not
    // treatments of this case, so their cells stay empty and the columns keep their places.
    // longTerm and reducedRate tie at net 0, and the first of them is named best.
    EXPECT_EQ(sweepCsv(SweepField::Loan, table(loanRequest(21'114, 21'115, 1))),
              "loan,shortTerm.saleTax,shortTerm.creditTotal,shortTerm.net,shortTerm.saleRelief,"
              "longTerm.saleTax,longTerm.creditTotal,longTerm.net,longTerm.saleRelief,"
              "reducedRate.saleTax,reducedRate.creditTotal,reducedRate.net,reducedRate.saleRelief,"
              "replacement.saleTax,replacement.creditTotal,replacement.net,replacement.saleRelief,"
              "declined.saleTax,declined.creditTotal,declined.net,declined.saleRelief,best\n"
              "21114,,,,,0,0,0,true,0,0,0,true,,,,,1625.2,1625.2,0,false,longTerm\n"
              "21115,,,,,0,0,0,true,0,0,0,true,,,,,1625.2,1625.3,-0.1,false,declined\n"
              "\ncrossing,before,after\n"
              "21115,longTerm,declined\n");
}

struct Refusal {
    const char* name;
    SweepRequest request;
    const char* message;  // in English
    // Which part of the input the error belongs to: the start, the end, the step, or the choice of
    // field and rules.
    SweepPart part;
};

TEST(Sweep, RefusesWhatCannotRun) {
    // The acquisition cost is 10,000, so the start at 0 is fine and the end at 40,000 is not; the
    // error must name the end.
    SweepRequest building = lawRequest(SweepField::BuildingCost, 0, 40'000, 1'000);
    building.details = {.acquired = date("2006-03-01"), .sold = date("2026-03-01"), .structure = Structure::Wood};
    // Has a structure but no dates, so already the first value, 0, cannot be computed and the
    // error names the start.
    SweepRequest undated = lawRequest(SweepField::BuildingCost, 0, 5'000, 1'000);
    undated.details.structure = Structure::Wood;
    SweepRequest homeless = loanRequest(0, 40'000, 1'000);
    homeless.home.reset();
    SweepRequest loanOriginal = loanRequest(0, 40'000, 1'000);
    loanOriginal.rules = RuleSetId::Original;
    SweepRequest typed = loanRequest(0, 40'000, 1'000);
    // Typed year-end balances would stay the same whatever the loan amount, so there is nothing to
    // sweep.
    typed.home->balances = {Exact{30'000 * k}, Exact{29'000 * k}};
    SweepRequest noTerm = loanRequest(0, 40'000, 1'000);
    noTerm.home->loanYears.reset();
    SweepRequest beyondData = loanRequest(0, 40'000, 1'000);
    // A valid date, one year past the last moved-in year that the data covers.
    beyondData.home->movedIn = date("2031-01-10");
    // Two kinds of refusal: those about the request itself, and those found by computing at an end
    // of the range, whose message starts with the field and the value. The allowed range depends
    // on the rule set: up to 1,000,000,000,000 under the current rules, up to 9,999,999 under the
    // original.
    const Refusal cases[] = {
        {"step 0", lawRequest(SweepField::Revenue, 0, 10, 0), "the step must be 1 or more", SweepPart::Step},
        {"negative step", lawRequest(SweepField::Revenue, 0, 10, -1), "the step must be 1 or more", SweepPart::Step},
        {"backwards", lawRequest(SweepField::Revenue, 10, 0, 1), "the range starts above its end", SweepPart::From},
        {"one step too many", lawRequest(SweepField::Revenue, 0, 10'000'000, 1), "too many steps: 10000001 (at most 10000000)", SweepPart::Step},
        {"the widest range", lawRequest(SweepField::Revenue, 0, 1'000'000'000'000, 1), "too many steps: 1000000000001 (at most 10000000)", SweepPart::Step},
        {"below zero under 2026", lawRequest(SweepField::Cost, -1, 10, 1), "the range must lie from 0 to 1000000000000 (thousand yen)", SweepPart::From},
        {"beyond the largest amount", lawRequest(SweepField::Cost, 0, 1'000'000'000'001, 1'000'000'000), "the range must lie from 0 to 1000000000000 (thousand yen)", SweepPart::To},
        {"wider than a field", originalRequest(SweepField::Revenue, 0, 10'000'000, 1'000), "the range must lie from -999999 to 9999999 (thousand yen)", SweepPart::To},
        {"no building in the original rules", originalRequest(SweepField::BuildingCost, 0, 10, 1), "the original rules have no building cost", SweepPart::Choice},
        {"building above the cost at the end", building, "building cost 40000: the building cost exceeds the acquisition cost", SweepPart::To},
        {"building without dates", undated, "building cost 0: a building cost needs the acquisition and sale dates", SweepPart::From},
        {"a loan without a new home", homeless, "sweeping the loan amount needs the new home (its moved-in date and loan)", SweepPart::Choice},
        {"a loan under the original rules", loanOriginal, "the original rules have no comparison with the loan credit", SweepPart::Choice},
        {"a loan whose balances are typed", typed, "the loan amount is not swept where the year-end balances are typed", SweepPart::Choice},
        {"a loan without its term", noTerm, "loan amount 0: a loan amount needs its term in years", SweepPart::From},
        {"a move-in the data does not cover", beyondData, "loan amount 0: the new home's moved-in year must be from 2022 to 2030 (the years the loan credit's data covers)", SweepPart::From},
        {"a loan beyond the largest amount", loanRequest(0, 1'000'000'000'001, 1'000'000'000), "the range must lie from 0 to 1000000000000 (thousand yen)", SweepPart::To},
    };
    for (const Refusal& c : cases) {
        const auto checked = checkSweep(c.request);
        ASSERT_TRUE(std::holds_alternative<SweepError>(checked)) << c.name;
        EXPECT_EQ(std::get<SweepError>(checked).message.en, c.message) << c.name;
        EXPECT_FALSE(std::get<SweepError>(checked).message.ja.empty()) << c.name;
        EXPECT_EQ(std::get<SweepError>(checked).part, c.part) << c.name;
        // Counts the rows handed over: a refusal must come before the first one, so that a caller
        // writing rows as they arrive has not begun any output.
        int rows = 0;
        EXPECT_TRUE(std::holds_alternative<SweepError>(runSweep(c.request, [&](const SweepRow&) { ++rows; }))) << c.name;
        EXPECT_EQ(rows, 0) << c.name;
    }
}

TEST(Sweep, ReadsFieldAndRange) {
    // The income row has a negative start, so a minus sign must be read, although a plus sign is
    // refused below.
    const std::tuple<const char*, SweepField, std::int64_t, std::int64_t, std::int64_t> good[] = {
        {"revenue=0:200000:1000", SweepField::Revenue, 0, 200'000, 1'000},
        {"income=-500:500:10", SweepField::Income, -500, 500, 10},
        {"building=0:5:1", SweepField::BuildingCost, 0, 5, 1},
        {"replacement=1:1:1", SweepField::Replacement, 1, 1, 1},
        {"loan=0:40000:1000", SweepField::Loan, 0, 40'000, 1'000},
    };
    for (const auto& [option, field, from, to, step] : good) {
        SweepRequest r;
        // The parser returns an error, or nothing on success, and writes the field and range into
        // the request it is given.
        EXPECT_FALSE(parseSweepOption(option, r).has_value()) << option;
        EXPECT_EQ(r.field, field) << option;
        EXPECT_EQ(r.from, from) << option;
        EXPECT_EQ(r.to, to) << option;
        EXPECT_EQ(r.step, step) << option;
    }
    // An unknown or missing field name, too few or too many parts, a letter, a decimal, an empty
    // last part, a plus sign, a number beyond 64 bits, and a space inside the range.
    const char* bad[] = {"price=0:1:1", "revenue",      "revenue=",       "revenue=0:1",         "revenue=0:1:1:1",
                         "revenue=a:1:1", "revenue=0.5:1:1", "revenue=0:1:", "revenue=+1:2:1", "revenue=99999999999999999999:1:1",
                         "=0:1:1",        "revenue=0: 1:1"};
    for (const char* option : bad) {
        SweepRequest r;
        const auto error = parseSweepOption(option, r);
        ASSERT_TRUE(error.has_value()) << option;
        // The message quotes the option as typed.
        EXPECT_NE(error->en.find(option), std::string::npos) << option;
    }
}

TEST(Sweep, DefaultRangeLiesAroundTheCaseAmount) {
    struct Case {
        RuleSetId rules;
        SweepField field;
        std::int64_t amount;  // thousands
        std::int64_t from, to, step;
    };
    // The usual range is half to one and a half times the amount: 120,000 gives 60,000 to 180,000.
    // Small amounts get a wider one, so 7 runs to 107 and 0 to 5,000. The ends stop at the limits
    // of the rule set and otherwise fall on whole steps: for a loan of 39,000, 19,500 goes down to
    // 19,400 and 58,500 up to 58,600.
    const Case cases[] = {
        {RuleSetId::Current, SweepField::Revenue, 120'000, 60'000, 180'000, 1'000},
        {RuleSetId::Current, SweepField::Replacement, 0, 0, 5'000, 50},
        {RuleSetId::Current, SweepField::Cost, 7, 0, 107, 1},
        {RuleSetId::Current, SweepField::Revenue, 1'000'000'000'000, 500'000'000'000, 1'000'000'000'000, 5'000'000'000},
        {RuleSetId::Original, SweepField::Revenue, 9'999'999, 5'000'000, 9'999'999, 50'000},
        {RuleSetId::Original, SweepField::Expenses, -999'999, -999'999, -500'000, 5'000},
        {RuleSetId::Original, SweepField::Income, 8'000, 4'000, 12'000, 50},
        {RuleSetId::Current, SweepField::Loan, 39'000, 19'400, 58'600, 200},
    };
    for (const Case& c : cases) {
        SweepRequest r;
        r.rules = c.rules;
        r.field = c.field;
        const Yen y = c.amount * k;
        // Every amount gets the same value, so the case need not know which one its field refers
        // to.
        r.amounts = {y, y, y, y, y};
        r.details.askedOn = testing::kAskedOn;
        if (c.field == SweepField::Loan) {
            // Replaces the whole request, because the loan lies in the new home and not among the
            // amounts; the range given here is overwritten below.
            r = loanRequest(0, 0, 1);
            r.home->loanAmount = Exact{y};
        }
        setRangeAroundAmount(r);
        EXPECT_EQ(r.from, c.from) << c.amount;
        EXPECT_EQ(r.to, c.to) << c.amount;
        EXPECT_EQ(r.step, c.step) << c.amount;
        // A proposed range must itself be accepted as a sweep, within the limits and the number of
        // rows.
        EXPECT_TRUE(std::holds_alternative<std::int64_t>(checkSweep(r))) << c.amount;
    }
}

TEST(Sweep, CsvHasEveryRegimeAndTheCrossings) {
    // The two rows lie on either side of the crossing. At 42,001 the net proceeds are the revenue
    // less 2,000 of expenses and the tax: 42,001 - 2,000 - 0.3 = 40,000.7 for the short term.
    const SweepTable t = table(lawRequest(SweepField::Revenue, 42'000, 42'001, 1));
    EXPECT_EQ(sweepCsv(SweepField::Revenue, t),
              "revenue,ShortTerm.tax,ShortTerm.netProceeds,ShortTerm.applies,LongTerm.tax,LongTerm.netProceeds,"
              "LongTerm.applies,ReducedRate.tax,ReducedRate.netProceeds,ReducedRate.applies,Replacement.tax,"
              "Replacement.netProceeds,Replacement.applies,best\n"
              "42000,0,40000,true,0,40000,true,0,40000,true,0,40000,true,ShortTerm\n"
              "42001,0.3,40000.7,true,0.1,40000.9,true,0.1,40000.9,true,0,40001,true,Replacement\n"
              "\ncrossing,before,after\n"
              "42001,ShortTerm,Replacement\n");
    SweepRequest over = lawRequest(SweepField::Revenue, 100'001, 100'001, 1);
    // Held for three years, so regimes that need a longer holding do not apply and the row has to
    // show a false.
    over.details = {.acquired = date("2023-01-10"), .sold = date("2026-06-30"), .movedIn = date("2023-01-10")};
    std::string line;
    // Appends to the string it is given and ends the row with a line break, so rows can be
    // gathered in one buffer.
    appendSweepCsvRow(line, table(over).rows.at(0));
    EXPECT_NE(line.find(",false,"), std::string::npos) << line;
    EXPECT_EQ(line.back(), '\n');
}

}  // namespace
}  // namespace quovel
