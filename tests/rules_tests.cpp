// SPDX-License-Identifier: GPL-3.0-or-later
// Today's law: the published worked examples, both sides of each threshold, the holding
// period from dates, depreciation, and the refusals.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <string>
#include <utility>

#include "engine/law_amount.h"
#include "engine/sale_tax.h"
#include "fixtures.h"
#include "sale_fixtures.h"

namespace quovel {
namespace {

constexpr Yen k = 1000;  // yen per input unit

using testing::date;
using testing::sale;
using testing::Thousands;
using testing::thousands;
using testing::yen;

SaleAmounts amounts(Thousands revenue, Thousands cost, Thousands expenses, Thousands replacement = 0) {
    return {0, revenue.yen, cost.yen, expenses.yen, replacement.yen};
}

// ---- Dates ----

TEST(IsoDate, ReadsRealDaysOnly) {
    const std::pair<const char*, bool> cases[] = {
        {"2026-01-01", true},  {"2024-02-29", true},  {"2026-02-29", false}, {"2026-04-31", false},
        {"2026-13-01", false}, {"2026-00-10", false}, {"2026-1-01", false},  {"2026-01-01 ", false},
        {"26-01-01", false},   {"0999-12-31", false}, {"2026/01/01", false}, {"+026-01-01", false},
        {"", false},           {"9999-12-31", true},
    };
    for (const auto& [text, ok] : cases) EXPECT_EQ(parseIsoDate(text).has_value(), ok) << text;
    EXPECT_EQ(isoText(date("2027-01-01")), "2027-01-01");
    EXPECT_EQ(japaneseDateText(date("2026-07-01")), "2026年7月1日");
    EXPECT_EQ(addYears(date("2024-02-29"), 1), date("2025-03-01"));
}

TEST(IsoDate, FullMonthsCountTheMonthEnd) {
    const std::tuple<const char*, const char*, int> cases[] = {
        {"2026-01-31", "2026-02-27", 0}, {"2026-01-31", "2026-02-28", 1}, {"2026-01-15", "2026-07-14", 5},
        {"2026-01-15", "2026-07-15", 6}, {"2006-03-01", "2026-03-01", 240},
    };
    for (const auto& [from, to, months] : cases) EXPECT_EQ(fullMonthsBetween(date(from), date(to)), months) << from << " " << to;
}

// ---- Figures ----

TEST(ThousandsText, IsTheExactDecimal) {
    const std::pair<Yen, const char*> cases[] = {
        {4'831'400, "4831.4"}, {-500, "-0.5"}, {0, "0"}, {1, "0.001"}, {30'000'000, "30000"}, {1'633'600, "1633.6"},
    };
    for (const auto& [yen, text] : cases) EXPECT_EQ(thousandsText(yen), text) << yen;
    // In a sentence, separators in the whole part only.
    const std::pair<Yen, const char*> grouped[] = {
        {100'000'000, "100,000"}, {999'999, "999.999"}, {1'000'000, "1,000"}, {-1'234'567'500, "-1,234,567.5"},
        {-999'000, "-999"}, {0, "0"},
    };
    for (const auto& [yen, text] : grouped) EXPECT_EQ(thousandsGrouped(yen), text) << yen;
    EXPECT_EQ(toThousands(4'831'400), 4831.4);
    // Amounts are read as the same yen, up to the largest.
    for (Yen y : {Yen(1), Yen(999), Yen(123'456'789), Yen(999'999'999'999'999), Yen(1'000'000'000'000'000)}) {
        EXPECT_EQ(sale(amounts(yen(y), 0, 0)).revenue, y) << y;
    }
    const std::pair<Decimal, const char*> decimals[] = {
        {Decimal::parse("0.021"), "0.021"}, {Decimal::parse("30000"), "30000"}, {Decimal::parse("0.010"), "0.010"},
        {Decimal::parse("1.1"), "1.1"},
    };
    for (const auto& [d, text] : decimals) EXPECT_EQ(decimalText(d), text);
}

struct Breakdown {
    Yen gain, deduction, taxable, incomeWithSurtax, prefecture, city, tax;
};

void expectBreakdown(const RegimeResult& r, const Breakdown& b, const std::string& name) {
    EXPECT_EQ(r.gain, b.gain) << name;
    EXPECT_EQ(r.specialDeduction, b.deduction) << name;
    EXPECT_EQ(r.taxableGain, b.taxable) << name;
    EXPECT_EQ(r.incomeTaxWithSurtax, b.incomeWithSurtax) << name;
    EXPECT_EQ(r.prefectureTax, b.prefecture) << name;
    EXPECT_EQ(r.cityTax, b.city) << name;
    EXPECT_EQ(r.residentTax, b.prefecture + b.city) << name;
    EXPECT_EQ(r.tax, b.tax) << name;
    EXPECT_EQ(r.tax, r.incomeTaxWithSurtax + r.residentTax) << name;
}

struct FigureCase {
    const char* name;
    SaleAmounts amounts;
    Scenario regime;
    Breakdown expected;
};

TEST(CurrentLaw, PublishedExamplesAndThresholds) {
    const FigureCase cases[] = {
        {"reduced rate, total 4,831.4", amounts(70'000, 0, 2'500), Scenario::ReducedRate,
         {64'000 * k, 30'000 * k, 34'000 * k, 3'471'400, 544'000, 816'000, 4'831'400}},
        {"reduced rate, 1,633.6 + 640 = 2,273.6", amounts(50'000, 0, 1'500), Scenario::ReducedRate,
         {46'000 * k, 30'000 * k, 16'000 * k, 1'633'600, 256'000, 384'000, 2'273'600}},
        {"long-term with the special deduction", amounts(145'000, 100'000, 5'000), Scenario::LongTerm,
         {40'000 * k, 30'000 * k, 10'000 * k, 1'531'500, 200'000, 300'000, 2'031'500}},
        {"short-term, separate rates", amounts(100'000, 50'000, 0), Scenario::ShortTerm,
         {50'000 * k, 30'000 * k, 20'000 * k, 6'126'000, 720'000, 1'080'000, 7'926'000}},
        {"reduced rate at 60,000 taxable", amounts(100'000, 10'000, 0), Scenario::ReducedRate,
         {90'000 * k, 30'000 * k, 60'000 * k, 6'126'000, 960'000, 1'440'000, 8'526'000}},
        {"reduced rate at 60,001: the excess at 15 %, each tax cut to 100 yen", amounts(100'000, 9'999, 0),
         Scenario::ReducedRate, {90'001 * k, 30'000 * k, 60'001 * k, 6'126'100, 960'000, 1'440'000, 8'526'100}},
        {"reduced rate well above", amounts(200'000, 10'000, 0), Scenario::ReducedRate,
         {190'000 * k, 30'000 * k, 160'000 * k, 21'441'000, 2'960'000, 4'440'000, 28'841'000}},
        {"gain below the special deduction", amounts(40'000, 20'000, 0), Scenario::LongTerm,
         {20'000 * k, 20'000 * k, 0, 0, 0, 0, 0}},
        {"a loss is not taxed", amounts(40'000, 50'000, 1'000), Scenario::ShortTerm,
         {-11'000 * k, 0, 0, 0, 0, 0, 0}},
        {"cost below 5 % of revenue counts as 5 %", amounts(100'000, 4'000, 0), Scenario::LongTerm,
         {95'000 * k, 30'000 * k, 65'000 * k, 9'954'700, 1'300'000, 1'950'000, 13'204'700}},
        {"cost above 5 % of revenue counts as itself", amounts(100'000, 6'000, 0), Scenario::LongTerm,
         {94'000 * k, 30'000 * k, 64'000 * k, 9'801'600, 1'280'000, 1'920'000, 13'001'600}},
        {"taxable gain cut down to 1,000 yen", amounts(50'000, yen(10'000'500), 0), Scenario::LongTerm,
         {39'999'500, 30'000 * k, 9'999 * k, 1'531'300, 199'900, 299'900, 2'031'100}},
        {"replacement: gain 25,500", amounts(100'000, 10'000, 5'000, 70'000), Scenario::Replacement,
         {25'500 * k, 0, 25'500 * k, 3'905'300, 510'000, 765'000, 5'180'300}},
        {"replacement: no gain when reinvesting all", amounts(100'000, 10'000, 5'000, 100'000), Scenario::Replacement,
         {0, 0, 0, 0, 0, 0, 0}},
        {"replacement, nothing reinvested: taxable 40,000, income tax 6,000", amounts(145'000, 100'000, 5'000),
         Scenario::Replacement, {40'000 * k, 0, 40'000 * k, 6'126'000, 800'000, 1'200'000, 8'126'000}},
    };
    for (const auto& c : cases) {
        const SaleResult r = sale(c.amounts);
        const RegimeResult& x = r.regime(c.regime);
        expectBreakdown(x, c.expected, c.name);
        EXPECT_EQ(x.netProceeds, r.revenue - r.expenses - x.tax) << c.name;
    }
    // The published long-term figure without our deduction: the replacement row above taxes it.
    EXPECT_EQ(sale(amounts(145'000, 100'000, 5'000)).regime(Scenario::Replacement).incomeTax, 6'000 * k);
}

TEST(CurrentLaw, RevenueLimitRulesOutTheReplacementWithoutDates) {
    const SaleResult at = sale(amounts(100'000, 10'000, 5'000, 70'000));
    const SaleResult above = sale(amounts(yen(100'000'001), 10'000, 5'000, 70'000));
    for (const RegimeResult& x : at.regimes) EXPECT_TRUE(x.applies);
    const RegimeResult& r = above.regime(Scenario::Replacement);
    EXPECT_FALSE(r.applies);
    EXPECT_EQ(r.reason, Reason::RevenueOverLimit);
    EXPECT_EQ(r.reasonText, (Message{"譲渡収入が1億円超", "revenue over 100 million yen"}));
    EXPECT_FALSE(r.appliesFrom.has_value());
    EXPECT_FALSE(above.next.has_value());
    EXPECT_TRUE(above.regime(Scenario::ReducedRate).applies);
}

TEST(CurrentLaw, SurtaxKeepsItsTotalWhenSplitIn2027) {
    const RuleSet& law = ruleSet(RuleSetId::Current);
    EXPECT_EQ(law.find("surtax.defence", date("2026-12-31"))->value, Decimal::parse("0"));
    EXPECT_EQ(law.find("surtax.defence", date("2027-01-01"))->value, Decimal::parse("0.010"));
    EXPECT_EQ(law.find("surtax.reconstruction", date("2027-01-01"))->value, Decimal::parse("0.011"));
    const SaleAmounts a = amounts(50'000, 0, 1'500);
    const SaleResult in2027 = sale(a, {.sold = date("2027-06-01")});
    EXPECT_EQ(in2027.valuesOn, date("2027-06-01"));
    EXPECT_EQ(in2027.regime(Scenario::ReducedRate).incomeTaxWithSurtax, 1'633'600);
}

// ---- Holding period and eligibility (sold 2026-06-30 unless said) ----

struct HoldingCase {
    const char* name;
    SaleDetails details;
    int years, days;
    std::array<bool, kScenarioCount> applies;
    std::optional<NextRegime> next;
};

TEST(CurrentLaw, HoldingPeriodAtJanuaryFirstDecidesEachRegime) {
    const Date sold = date("2026-06-30");
    const HoldingCase cases[] = {
        {"acquired 2020-12-31: long-term", {.acquired = date("2020-12-31"), .sold = sold}, 5, 1,
         {false, true, false, false},
         NextRegime{Scenario::ReducedRate, date("2031-01-01"),
                    {"2031年1月1日以後の譲渡なら軽減税率の特例: 税額 2,319,900円少ない",
                     "sell on or after 2031-01-01 for the reduced rate: tax 2,319,900 yen less"},
                    2'319'900}},
        {"acquired 2021-01-01: short-term", {.acquired = date("2021-01-01"), .sold = sold}, 5, 0,
         {true, false, false, false},
         NextRegime{Scenario::LongTerm, date("2027-01-01"),
                    {"2027年1月1日以後の譲渡なら長期譲渡: 税額 7,339,700円少ない",
                     "sell on or after 2027-01-01 for the long-term rate: tax 7,339,700 yen less"},
                    7'339'700}},
        {"acquired 2015-12-31: over 10 years", {.acquired = date("2015-12-31"), .sold = sold}, 10, 1,
         {false, true, true, true}, std::nullopt},
        {"acquired 2016-01-01: not over 10 years", {.acquired = date("2016-01-01"), .sold = sold}, 10, 0,
         {false, true, false, false},
         NextRegime{Scenario::ReducedRate, date("2027-01-01"),
                    {"2027年1月1日以後の譲渡なら軽減税率の特例: 税額 2,319,900円少ない",
                     "sell on or after 2027-01-01 for the reduced rate: tax 2,319,900 yen less"},
                    2'319'900}},
        {"acquired this year", {.acquired = date("2026-03-01"), .sold = sold}, 0, 0, {true, false, false, false},
         NextRegime{Scenario::LongTerm, date("2032-01-01"),
                    {"2032年1月1日以後の譲渡なら長期譲渡: 税額 7,339,700円少ない",
                     "sell on or after 2032-01-01 for the long-term rate: tax 7,339,700 yen less"},
                    7'339'700}},
        {"lived 9 years", {.acquired = date("2000-01-01"), .sold = sold, .movedIn = date("2016-07-01")}, 26, 0,
         {false, true, true, false},
         NextRegime{Scenario::Replacement, date("2026-07-01"),
                    {"2026年7月1日以後の譲渡なら買換えの特例: 税額 1,946,300円少ない（課税の繰延べ）",
                     "sell on or after 2026-07-01 for the replacement provision: tax 1,946,300 yen less now (deferred, not saved)"},
                    1'946'300}},
        {"lived 10 years", {.acquired = date("2000-01-01"), .sold = sold, .movedIn = date("2016-06-30")}, 26, 0,
         {false, true, true, true}, std::nullopt},
        {"years lived given", {.acquired = date("2000-01-01"), .sold = sold, .yearsLived = 9}, 26, 0,
         {false, true, true, false}, std::nullopt},
        {"held and lived too short: the later day", {.acquired = date("2020-12-31"), .sold = sold, .movedIn = date("2021-03-01")},
         5, 1, {false, true, false, false},
         NextRegime{Scenario::ReducedRate, date("2031-01-01"),
                    {"2031年1月1日以後の譲渡なら軽減税率の特例: 税額 2,319,900円少ない",
                     "sell on or after 2031-01-01 for the reduced rate: tax 2,319,900 yen less"},
                    2'319'900}},
    };
    for (const auto& c : cases) {
        const SaleResult r = sale(amounts(80'000, 10'000, 2'000, 60'000), c.details);
        ASSERT_TRUE(r.holding.has_value()) << c.name;
        EXPECT_EQ(r.holding->january1, date("2026-01-01")) << c.name;
        EXPECT_EQ(r.holding->years, c.years) << c.name;
        EXPECT_EQ(r.holding->days, c.days) << c.name;
        for (int i = 0; i < kScenarioCount; ++i) {
            const RegimeResult& x = r.regimes[i];
            EXPECT_EQ(x.applies, c.applies[i]) << c.name << " regime " << i;
            EXPECT_EQ(x.reasonText.ja.empty(), x.applies) << c.name << " regime " << i;
            EXPECT_EQ(x.reasonText.en.empty(), x.applies) << c.name << " regime " << i;
        }
        ASSERT_EQ(r.next.has_value(), c.next.has_value()) << c.name;
        if (c.next) {
            EXPECT_EQ(r.next->regime, c.next->regime) << c.name;
            EXPECT_EQ(r.next->from, c.next->from) << c.name;
            EXPECT_EQ(r.next->hint, c.next->hint) << c.name;
            EXPECT_EQ(r.next->taxSaved, c.next->taxSaved) << c.name;
        }
    }
}

TEST(CurrentLaw, ReasonsSayWhy) {
    const Date sold = date("2026-06-30");
    const SaleResult shortHeld = sale(amounts(80'000, 10'000, 2'000), {.acquired = date("2021-01-01"), .sold = sold});
    EXPECT_EQ(shortHeld.regime(Scenario::LongTerm).reasonText,
              (Message{"1月1日現在の所有期間が5年以下（短期譲渡）", "held 5 years or less at 1 January (short-term)"}));
    EXPECT_EQ(shortHeld.regime(Scenario::ReducedRate).reasonText,
              (Message{"1月1日現在の所有期間が10年以下", "held 10 years or less at 1 January"}));
    const SaleResult longHeld = sale(amounts(80'000, 10'000, 2'000, 60'000), {.acquired = date("2000-01-01"), .sold = sold, .yearsLived = 3});
    EXPECT_EQ(longHeld.regime(Scenario::ShortTerm).reasonText,
              (Message{"1月1日現在の所有期間が5年超（長期譲渡）", "held over 5 years at 1 January (long-term)"}));
    EXPECT_EQ(longHeld.regime(Scenario::Replacement).reason, Reason::LivedUnderTenYears);
    EXPECT_EQ(longHeld.regime(Scenario::Replacement).reasonText, (Message{"居住期間が10年未満", "lived there less than 10 years"}));
    // Held and lived too short: the replacement waits for the later of the two days.
    const SaleResult both = sale(amounts(80'000, 10'000, 2'000, 60'000),
                                 {.acquired = date("2020-12-31"), .sold = sold, .movedIn = date("2021-03-01")});
    // ... which is 2031-03-01, past the provision's end: no day is named.
    EXPECT_EQ(both.regime(Scenario::Replacement).reason, Reason::HeldTenYearsOrLess);
    EXPECT_FALSE(both.regime(Scenario::Replacement).appliesFrom.has_value());
}

TEST(CurrentLaw, BestApplicableRegimeHasTheLowestTax) {
    const SaleAmounts a = amounts(80'000, 10'000, 2'000, 60'000);
    EXPECT_EQ(bestRegime(sale(a)), Scenario::Replacement);
    EXPECT_EQ(bestRegime(sale(amounts(80'000, 10'000, 2'000))), Scenario::ReducedRate);
    EXPECT_EQ(bestRegime(sale(a, {.acquired = date("2021-01-01"), .sold = date("2026-06-30")})), Scenario::ShortTerm);
    EXPECT_EQ(bestRegime(sale(a, {.acquired = date("2018-01-01"), .sold = date("2026-06-30")})), Scenario::LongTerm);
    // All taxes zero: the earliest regime.
    EXPECT_EQ(bestRegime(sale(amounts(40'000, 20'000, 0, 40'000))), Scenario::ShortTerm);
}

// ---- Building depreciation ----

struct DepreciationCase {
    const char* name;
    Thousands building;
    Structure structure;
    const char* acquired;
    const char* sold;
    Yen depreciation;
};

TEST(CurrentLaw, BuildingDepreciation) {
    const DepreciationCase cases[] = {
        {"reinforced concrete, 20 years: 13,500", 50'000, Structure::ReinforcedConcrete, "2006-03-01", "2026-03-01", 13'500 * k},
        {"5 months over are dropped", 50'000, Structure::ReinforcedConcrete, "2006-03-01", "2026-08-31", 13'500 * k},
        {"6 months over count as a year", 50'000, Structure::ReinforcedConcrete, "2006-03-01", "2026-09-01", 14'175 * k},
        {"wood, 34 years: below the cap", 10'000, Structure::Wood, "1992-01-10", "2026-01-10", 9'486 * k},
        {"wood, 35 years: 95 % at most", 10'000, Structure::Wood, "1991-01-10", "2026-01-10", 9'500 * k},
        {"light steel, fractions of a yen dropped", yen(1'001), Structure::Steel, "2016-01-10", "2026-01-10", 324},
    };
    for (const auto& c : cases) {
        const SaleResult r = sale(amounts(10'000, 60'000, 0),
                                  {.acquired = date(c.acquired), .sold = date(c.sold), .buildingCost = testing::exact(c.building), .structure = c.structure});
        EXPECT_EQ(r.depreciation, c.depreciation) << c.name;
        EXPECT_EQ(r.cost, 60'000 * k - c.depreciation) << c.name;
    }
    // After depreciation the cost still counts as at least 5 % of the revenue.
    const SaleResult floor = sale(amounts(20'000, 10'000, 0),
                                  {.acquired = date("1991-01-10"), .sold = date("2026-01-10"), .buildingCost = thousands(10'000), .structure = Structure::Wood});
    EXPECT_EQ(floor.depreciation, 9'500 * k);
    EXPECT_EQ(floor.cost, 1'000 * k);
}

// ---- Refusals ----

struct RefusalCase {
    const char* name;
    SaleAmounts amounts;
    SaleDetails details;
    const char* field;
};

TEST(CurrentLaw, RefusesWhatItCannotCompute) {
    const SaleAmounts ok = amounts(80'000, 10'000, 2'000);
    const RefusalCase cases[] = {
        {"negative revenue", amounts(-1, 0, 0), {}, "revenue"},
        {"the lowest yen", amounts(yen(std::numeric_limits<Yen>::min()), 0, 0), {}, "revenue"},
        {"the highest yen", amounts(1, 0, yen(std::numeric_limits<Yen>::max())), {}, "expenses"},
        {"too large", amounts(1, 1'000'000'000'001, 0), {}, "acquisitionCost"},
        {"a yen too large", amounts(1, 0, 0, yen(kMaxSaleYen + 1)), {}, "replacementPrice"},
        // Only a text holds a fraction of a yen: the details' amounts as written.
        {"a fraction of a yen", ok, {.buildingCost = *parseExact("0.0005", kYenDecimals)}, "buildingCost"},
        {"a sum with a binary tail", ok, {.buildingCost = *parseExact("0.30000000000000004", kYenDecimals)}, "buildingCost"},
        {"sale before acquisition", ok, {.acquired = date("2026-05-01"), .sold = date("2026-04-30")}, "sold"},
        {"sale before the rules", ok, {.sold = date("2013-12-31")}, "sold"},
        {"moved in after the sale", ok, {.sold = date("2026-05-01"), .movedIn = date("2026-05-02")}, "movedIn"},
        {"moved in and years lived", ok, {.sold = date("2026-05-01"), .movedIn = date("2016-05-02"), .yearsLived = 3}, "yearsLived"},
        {"negative years lived", ok, {.sold = date("2026-05-01"), .yearsLived = -1}, "yearsLived"},
        {"building cost without dates", ok, {.buildingCost = thousands(5'000), .structure = Structure::Wood}, "buildingCost"},
        {"building cost without acquisition", ok, {.sold = date("2026-05-01"), .buildingCost = thousands(5'000), .structure = Structure::Wood}, "buildingCost"},
        {"building cost without structure", ok, {.acquired = date("2020-01-01"), .sold = date("2026-05-01"), .buildingCost = thousands(5'000)}, "structure"},
        {"building above the cost", ok, {.acquired = date("2020-01-01"), .sold = date("2026-05-01"), .buildingCost = thousands(10'001), .structure = Structure::Wood}, "buildingCost"},
        {"negative building cost", ok, {.acquired = date("2020-01-01"), .sold = date("2026-05-01"), .buildingCost = thousands(-1), .structure = Structure::Wood}, "buildingCost"},
    };
    for (const auto& c : cases) {
        const SaleOutcome out = computeSale(RuleSetId::Current, c.amounts, testing::asked(c.details));
        const auto* e = std::get_if<SaleError>(&out);
        ASSERT_NE(e, nullptr) << c.name;
        EXPECT_EQ(e->field, c.field) << c.name;
        EXPECT_FALSE(e->message.ja.empty()) << c.name;
        EXPECT_FALSE(e->message.en.empty()) << c.name;
    }
    // Without a sale date the sale is on the day asked: the holding runs to it; without that
    // day either nothing computes.
    const SaleOutcome undated = computeSale(RuleSetId::Current, ok, {.acquired = date("2020-01-01"), .askedOn = date("2027-03-16")});
    EXPECT_EQ(std::get<SaleResult>(undated).valuesOn, date("2027-03-16"));
    EXPECT_TRUE(std::get<SaleResult>(undated).soldOnAskedDay);
    EXPECT_EQ(std::get<SaleResult>(undated).holding->january1, date("2027-01-01"));
    EXPECT_EQ(std::get<SaleError>(computeSale(RuleSetId::Current, ok, {})).field, "sold");
    const SaleOutcome late = computeSale(RuleSetId::Current, ok, {.acquired = date("2026-05-01"), .sold = date("2026-04-30")});
    EXPECT_EQ(std::get<SaleError>(late).message, (Message{"譲渡日が取得日より前です", "the sale date is before the acquisition date"}));
    EXPECT_TRUE(std::holds_alternative<SaleError>(computeSale(RuleSetId::Original, ok)));
    // Whole yen in thousands are fine, also at the largest amount.
    EXPECT_EQ(sale(amounts(1'000'000'000'000, yen(1'234'567), 0)).cost, 50'000'000'000'000);
    EXPECT_EQ(sale(amounts(10'000, yen(1'234'567), 0)).regime(Scenario::LongTerm).gain, 8'765'433);
}

// ---- The tables ----

TEST(RuleSets, EveryEntryIsDatedSourcedAndUnique) {
    std::set<RuleSetId> ids;
    for (const RuleSet* set : ruleSets()) {
        const RuleSet& rules = ruleSet(set->id);
        EXPECT_EQ(&rules, set);
        EXPECT_TRUE(ids.insert(set->id).second) << rules.key;
        EXPECT_EQ(parseRuleSetId(rules.key), set->id);
        EXPECT_FALSE(rules.title.empty() || rules.englishTitle.empty()) << rules.key;
        std::set<std::pair<std::string_view, int>> seen;
        for (const RuleEntry& e : rules.entries) {
            EXPECT_FALSE(e.source.empty()) << e.name;
            EXPECT_GE(e.appliesFrom, rules.firstSale) << e.name;
            EXPECT_TRUE(seen.insert({e.name, int(std::chrono::sys_days(e.appliesFrom).time_since_epoch().count())}).second) << e.name;
        }
    }
    EXPECT_FALSE(parseRuleSetId("2025").has_value());
    EXPECT_EQ(parseRuleSetId("2026"), RuleSetId::Current);  // the set's name before it covered 2014 on
    for (int i = 0; i < kStructureCount; ++i) EXPECT_EQ(parseStructure(structureKey(Structure(i))), Structure(i));
    EXPECT_FALSE(parseStructure("glass").has_value());
}

TEST(CurrentLaw, OriginalBestAndTheAmountsOfTheTexts) {
    const Preconditions example = testing::texts({"8000", "120000", "30000", "4000", "80000"});
    EXPECT_EQ(lowestTaxRegime(computeScenarios(example)), Scenario::ReducedRate);
    const SaleAmounts a = amountsOf(example);
    EXPECT_EQ(a.revenue, 120'000 * k);
    EXPECT_EQ(a.replacementPrice, 80'000 * k);
}

// A label that quotes an amount of the law reads it from the rule set.
TEST(LawAmount, TheLatestEntryAsTheLawWritesIt) {
    EXPECT_EQ(lawAmountOf(RuleSetId::Current, "specialDeduction"), (Message{"3,000万円", "30 million yen"}));
    EXPECT_EQ(lawAmountOf(RuleSetId::Current, "vacantHome.deduction"), (Message{"3,000万円", "30 million yen"}));
    EXPECT_EQ(lawAmountOf(RuleSetId::Current, "noSuchEntry"), Message{});
}

}  // namespace
}  // namespace quovel
