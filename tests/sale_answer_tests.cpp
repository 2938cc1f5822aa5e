// SPDX-License-Identifier: GPL-3.0-or-later
// What today's answer rests on: the tax in its parts, a designated city's split, the deferral
// behind the replacement provision, what was not checked, the hint only when it lowers the
// tax, the loss provisions, the return and its deadline, and texts read strictly.

#include <gtest/gtest.h>

#include <string>

#include "engine/answer_lines.h"
#include "engine/deferral.h"
#include "engine/filing.h"
#include "engine/progressive_tax.h"
#include "engine/sale_tax.h"
#include "engine/exact.h"
#include "engine/strict_amounts.h"
#include "fixtures.h"
#include "sale_fixtures.h"

namespace quovel {
namespace {

constexpr Yen k = 1000;

using testing::date;
using testing::sale;
using testing::Thousands;
using testing::thousands;
using testing::yen;

SaleAmounts amounts(Thousands revenue, Thousands cost, Thousands expenses, Thousands replacement = 0, Thousands income = 0) {
    return {income.yen, revenue.yen, cost.yen, expenses.yen, replacement.yen};
}

// ---- The tax in its parts ----

struct PartsCase {
    const char* name;
    SaleAmounts amounts;
    SaleDetails details;
    Scenario regime;
    TaxParts parts;
    Yen prefectureCut, cityCut;
};

TEST(TaxParts, EachPartInWholeYenAndTheTotalsAsBefore) {
    const PartsCase cases[] = {
        {"published example: reduced rate on 34,000", amounts(70'000, 0, 2'500), {}, Scenario::ReducedRate,
         {3'400'000, 71'400, 0, 544'000, 816'000}, 544'000, 816'000},
        {"from 2027 the 2.1 % in two surtaxes", amounts(70'000, 0, 2'500), {.sold = date("2027-06-01")},
         Scenario::ReducedRate, {3'400'000, 37'400, 34'000, 544'000, 816'000}, 544'000, 816'000},
        // The income tax's parts before the cut of their sum; each resident tax as taxed, cut to 100 yen.
        {"resident tax parts cut to 100 yen", amounts(100'000, 49'993, 0), {}, Scenario::LongTerm,
         {3'001'050, 63'022, 0, 400'100, 600'200}, 400'100, 600'200},
        {"designated city: long-term 1 % + 4 %", amounts(100'000, 49'993, 0), {.designatedCity = true},
         Scenario::LongTerm, {3'001'050, 63'022, 0, 200'000, 800'200}, 200'000, 800'200},
        {"designated city: short-term 1.8 % + 7.2 %", amounts(100'000, 50'000, 0), {.designatedCity = true},
         Scenario::ShortTerm, {6'000'000, 126'000, 0, 360'000, 1'440'000}, 360'000, 1'440'000},
        {"designated city: reduced rate 0.8 % + 3.2 % up to 60,000", amounts(70'000, 0, 2'500),
         {.designatedCity = true}, Scenario::ReducedRate, {3'400'000, 71'400, 0, 272'000, 1'088'000}, 272'000,
         1'088'000},
        {"designated city: reduced rate, 480 + 1 % and 1,920 + 4 % of the excess", amounts(200'000, 10'000, 0),
         {.designatedCity = true}, Scenario::ReducedRate, {21'000'000, 441'000, 0, 1'480'000, 5'920'000},
         1'480'000, 5'920'000},
    };
    for (const auto& c : cases) {
        const SaleResult r = sale(c.amounts, c.details);
        const RegimeResult& x = r.regime(c.regime);
        EXPECT_EQ(x.parts, c.parts) << c.name;
        EXPECT_EQ(x.prefectureTax, c.prefectureCut) << c.name;
        EXPECT_EQ(x.cityTax, c.cityCut) << c.name;
        EXPECT_EQ(x.residentTax, x.prefectureTax + x.cityTax) << c.name;
        EXPECT_EQ(x.residentTax, x.parts.prefectureTax + x.parts.cityTax) << c.name;  // the same in every view
        EXPECT_EQ(r.designatedCity, c.details.designatedCity) << c.name;
    }
}

TEST(TaxParts, ADesignatedCityMovesTheTotalByAtMost100Yen) {
    // Taxable 20,007,000 long-term: 400,100 + 600,200 elsewhere, 200,000 + 800,200 there.
    const SaleAmounts a = amounts(100'000, 49'993, 0);
    const RegimeResult elsewhere = sale(a).regimes[int(Scenario::LongTerm)];
    const RegimeResult city = sale(a, {.designatedCity = true}).regimes[int(Scenario::LongTerm)];
    EXPECT_EQ(elsewhere.residentTax, 1'000'300);
    EXPECT_EQ(city.residentTax, 1'000'200);
    EXPECT_EQ(elsewhere.tax - city.tax, 100);
    EXPECT_EQ(elsewhere.incomeTaxWithSurtax, city.incomeTaxWithSurtax);
    // The published example keeps its total there.
    EXPECT_EQ(sale(amounts(70'000, 0, 2'500), {.designatedCity = true}).regime(Scenario::ReducedRate).tax, 4'831'400);
}

// ---- The replacement provision defers ----

struct DeferralCase {
    const char* name;
    Thousands replacement;
    bool applies;
    std::optional<Deferral> deferral;
    Yen taxedGain;
};

TEST(Deferral, DeferredGainAndCarriedCostByHand) {
    // R 100,000, A 10,000, E 5,000: a gain of 85,000.
    const DeferralCase cases[] = {
        {"P = 0: no replacement home", 0, false, std::nullopt, 85'000 * k},
        {"P < R: 70 % deferred, 70 % of A + E carried", 70'000, true, Deferral{59'500 * k, 10'500 * k}, 25'500 * k},
        {"P = R: all deferred, A + E carried", 100'000, true, Deferral{85'000 * k, 15'000 * k}, 0},
        {"P > R: all deferred, A + E + (P - R) carried", 120'000, true, Deferral{85'000 * k, 35'000 * k}, 0},
        // Each part floored on its own would sum to 84,999,999.
        {"P a third: taxed now and deferred sum to the gain", yen(33'333'333), true, Deferral{28'333'334, 4'999'999}, 56'666'666},
    };
    for (const auto& c : cases) {
        const SaleResult whole = sale(amounts(100'000, 10'000, 5'000, c.replacement));
        const RegimeResult& r = whole.regime(Scenario::Replacement);
        EXPECT_EQ(r.applies, c.applies) << c.name;
        EXPECT_EQ(r.deferral, c.deferral) << c.name;
        EXPECT_EQ(r.gain, c.taxedGain) << c.name;
        if (r.deferral) {
            EXPECT_EQ(r.gain + r.deferral->deferredGain, 85'000 * k) << c.name;
        }
    }
    // The line under the table counts the yen the law counts, not thousands with a fraction.
    EXPECT_EQ(deferralLine(sale(amounts(100'000, 10'000, 5'000, yen(33'333'333)), {}))->ja,
              "買換特例は課税の繰延べ: 繰延べる譲渡益 28,333,334円、買換資産が引き継ぐ取得費 4,999,999円（買換資産を売るときに課税）");
    const RegimeResult none = sale(amounts(100'000, 10'000, 5'000)).regimes[int(Scenario::Replacement)];
    EXPECT_EQ(none.reason, Reason::NoReplacementHome);
    EXPECT_EQ(none.reasonText, (Message{"買換資産がない", "no replacement home"}));
    // The cost used is the deemed 5 % when it is larger; a loss defers nothing.
    EXPECT_EQ(deferralOf(70'000 * k, 3'500 * k, 2'500 * k, 70'000 * k), (Deferral{64'000 * k, 6'000 * k}));
    EXPECT_EQ(deferralOf(30'000 * k, 40'000 * k, 0, 30'000 * k), (Deferral{0, 40'000 * k}));
    EXPECT_EQ(deferralOf(30'000 * k, 10'000 * k, 0, 10'000'001), (Deferral{6'666'668, 3'333'333}));
}

// ---- What was not checked, and the hint ----

TEST(NotChecked, SaysWhichDateWasMissing) {
    const SaleAmounts a = amounts(80'000, 10'000, 2'000, 60'000);
    const Date sold = date("2026-06-30");
    EXPECT_EQ(sale(a).notChecked, (std::vector{NotChecked::Holding, NotChecked::Residence}));
    EXPECT_EQ(sale(a, {.acquired = date("2000-01-01"), .sold = sold}).notChecked, std::vector{NotChecked::Residence});
    EXPECT_TRUE(sale(a, {.acquired = date("2000-01-01"), .sold = sold, .yearsLived = 12}).notChecked.empty());
    EXPECT_TRUE(sale(a, {.acquired = date("2000-01-01"), .sold = sold, .movedIn = date("2001-01-01")}).notChecked.empty());
    // Without dates every regime applies, so none names a later day.
    EXPECT_FALSE(sale(a).next.has_value());
}

TEST(NextRegime, OnlyWhenSellingLaterLowersTheBestTax) {
    // Held 26 years, lived 9: the replacement provision from 2027-04-01.
    const SaleDetails lived9{.acquired = date("2000-01-01"), .sold = date("2026-06-30"), .movedIn = date("2017-04-01")};
    // Reinvesting 10,000 of 70,000 taxes more than the reduced rate today: no hint.
    EXPECT_FALSE(sale(amounts(70'000, 0, 2'500, 10'000), lived9).next.has_value());
    // Reinvesting all of it lowers today's tax, by deferring it.
    const SaleResult all = sale(amounts(70'000, 0, 2'500, 70'000), lived9);
    ASSERT_TRUE(all.next.has_value());
    EXPECT_EQ(all.next->regime, Scenario::Replacement);
    EXPECT_EQ(all.next->taxSaved, 4'831'400);
    EXPECT_EQ(all.next->hint.ja, "2027年4月1日以後の譲渡なら買換えの特例: 税額 4,831,400円少ない（課税の繰延べ）");
    // A tax of 0 already: nothing to gain by waiting.
    EXPECT_FALSE(sale(amounts(40'000, 20'000, 0), {.acquired = date("2021-01-01"), .sold = date("2026-06-30")}).next);
    // The example: the long-term rate a year on.
    // Taxable 40,000: short-term 15,852,000, long-term 8,126,000 a year on.
    const SaleResult shortHeld = sale(amounts(80'000, 10'000, 0), {.acquired = date("2021-01-01"), .sold = date("2026-06-30")});
    ASSERT_TRUE(shortHeld.next.has_value());
    EXPECT_EQ(shortHeld.next->taxSaved, 7'726'000);
    EXPECT_EQ(shortHeld.next->hint.ja, "2027年1月1日以後の譲渡なら長期譲渡: 税額 7,726,000円少ない");
}

// ---- Losses ----

struct LossCase {
    const char* name;
    SaleAmounts amounts;
    SaleDetails details;
    Yen amount;
    std::optional<LossProvision> provision;
    Yen offset, carry;
    const char* reason;  // English, when no provision
};

TEST(LossRelief, EachProvisionItsLimitAndWhyNot) {
    const Date sold = date("2026-06-30");
    const SaleDetails held{.acquired = date("2010-01-01"), .sold = sold};
    auto with = [&](LossDetails l) {
        SaleDetails d = held;
        d.loss = l;
        return d;
    };
    const LossCase cases[] = {
        {"41の5: a replacement home bought with a loan", amounts(30'000, 50'000, 1'000, 40'000, 8'000),
         with({.replacementLoan = true}), 21'000 * k, LossProvision::ReplacementHome, 8'000 * k, 13'000 * k, ""},
        {"41の5 with total income above 30,000: all set off this year", amounts(30'000, 80'000, 0, 40'000, 40'000),
         with({.replacementLoan = true}), 50'000 * k, LossProvision::ReplacementHome, 40'000 * k, 10'000 * k, ""},
        {"41の5の2 within the loan: loan 60,000 less revenue 30,000", amounts(30'000, 50'000, 0, 0, 8'000),
         with({.loanBalance = thousands(60'000)}), 20'000 * k, LossProvision::LoanBalance, 8'000 * k, 12'000 * k, ""},
        {"41の5の2 over the loan limit: 15,000 of the 20,000", amounts(30'000, 50'000, 0, 0, 8'000),
         with({.loanBalance = thousands(45'000)}), 20'000 * k, LossProvision::LoanBalance, 8'000 * k, 7'000 * k, ""},
        {"a loan not above the revenue", amounts(30'000, 50'000, 0, 0, 8'000), with({.loanBalance = thousands(30'000)}),
         20'000 * k, std::nullopt, 0, 0, "the loan balance is not above the revenue"},
        {"a replacement loan without a replacement home", amounts(30'000, 50'000, 0, 0, 8'000),
         with({.replacementLoan = true}), 20'000 * k, std::nullopt, 0, 0, "no replacement home"},
        {"no loan", amounts(30'000, 50'000, 0, 40'000, 8'000), held, 20'000 * k, std::nullopt, 0, 0,
         "no loan on a replacement home and no loan balance on the home sold"},
        {"held 5 years or less", amounts(30'000, 50'000, 0, 40'000, 8'000),
         {.acquired = date("2021-01-01"), .sold = sold, .loss = {.replacementLoan = true}}, 20'000 * k, std::nullopt,
         0, 0, "held 5 years or less at 1 January"},
        {"no other income: all carried forward", amounts(30'000, 50'000, 0, 40'000, -500),
         with({.replacementLoan = true}), 20'000 * k, LossProvision::ReplacementHome, 0, 20'000 * k, ""},
        {"41の5 on its last day", amounts(30'000, 50'000, 0, 40'000, 8'000),
         {.acquired = date("2010-01-01"), .sold = date("2027-12-31"), .loss = {.replacementLoan = true}}, 20'000 * k,
         LossProvision::ReplacementHome, 8'000 * k, 12'000 * k, ""},
        {"41の5 after its end", amounts(30'000, 50'000, 0, 40'000, 8'000),
         {.acquired = date("2010-01-01"), .sold = date("2028-01-01"), .loss = {.replacementLoan = true}}, 20'000 * k,
         std::nullopt, 0, 0, "sold after the provision ended (2027-12-31)"},
        {"41の5の2 after its end", amounts(30'000, 50'000, 0, 0, 8'000),
         {.acquired = date("2010-01-01"), .sold = date("2028-01-01"), .loss = {.loanBalance = thousands(60'000)}}, 20'000 * k,
         std::nullopt, 0, 0, "sold after the provision ended (2027-12-31)"},
        {"sold to a related person", amounts(30'000, 50'000, 0, 40'000, 8'000),
         {.acquired = date("2010-01-01"), .sold = sold, .relatedBuyer = true, .loss = {.replacementLoan = true}},
         20'000 * k, std::nullopt, 0, 0, "sold to the spouse, a lineal relative or another related person"},
    };
    for (const auto& c : cases) {
        const SaleResult r = sale(c.amounts, c.details);
        ASSERT_TRUE(r.loss.has_value()) << c.name;
        EXPECT_EQ(r.loss->amount, c.amount) << c.name;
        EXPECT_EQ(r.loss->provision, c.provision) << c.name;
        EXPECT_EQ(r.loss->offsetThisYear, c.offset) << c.name;
        EXPECT_EQ(r.loss->carryForward, c.carry) << c.name;
        EXPECT_EQ(r.loss->reason.en, c.reason) << c.name;
        EXPECT_EQ(r.loss->incomeLimit, 30'000 * k) << c.name;
        EXPECT_FALSE(r.loss->taxSaved.has_value()) << c.name;
        for (const RegimeResult& x : r.regimes) EXPECT_EQ(x.tax, 0) << c.name;
    }
    EXPECT_FALSE(sale(amounts(30'000, 10'000, 0)).loss.has_value());
}

TEST(LossRelief, TaxSavedThisYearAtTheProgressiveRates) {
    const SaleDetails base{.acquired = date("2010-01-01"), .sold = date("2026-06-30")};
    auto saved = [&](std::int64_t taxable) {
        SaleDetails d = base;
        d.loss = {.replacementLoan = true, .taxableIncome = thousands(taxable)};
        return sale(amounts(30'000, 50'000, 1'000, 40'000, 8'000), d).loss->taxSaved;
    };
    // 6,000 taxable, offset 8,000: all of 772,500 x 1.021 (cut to 788,700) and 600,000.
    EXPECT_EQ(saved(6'000), 1'388'700);
    // 10,000 to 2,000: (1,801,000 + 1,000,000) - (104,600 + 200,000).
    EXPECT_EQ(saved(10'000), 2'496'400);
}

TEST(ProgressiveTax, BandsOfEachYear) {
    const struct {
        Yen income;
        const char* day;
        Yen tax;
    } cases[] = {
        {1'950'000, "2026-06-30", 97'500},
        {1'950'999, "2026-06-30", 97'500},      // cut to 1,000 yen first
        {1'951'000, "2026-06-30", 97'600},
        {6'000'000, "2026-06-30", 772'500},
        {40'000'000, "2026-06-30", 13'204'000},
        {50'000'000, "2026-06-30", 17'704'000},  // 45 % above 40,000 from 2015
        {50'000'000, "2014-06-30", 17'204'000},  // 40 % above 18,000 before
        {0, "2026-06-30", 0},
        {-5'000, "2026-06-30", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(progressiveIncomeTax(c.income, date(c.day)), c.tax) << c.income << " " << c.day;
    EXPECT_FALSE(progressiveIncomeTax(1'000'000, date("2006-12-31")).has_value());
}

// ---- The return ----

TEST(Filing, DeadlineMovesOffTheWeekend) {
    const std::pair<const char*, const char*> cases[] = {
        {"2026-05-01", "2027-03-15"},  // a Monday
        {"2025-12-31", "2026-03-16"},  // 15 March a Sunday
        {"2024-01-01", "2025-03-17"},  // a Saturday
        {"2027-06-01", "2028-03-15"},  // a Wednesday
        {"2030-06-01", "2031-03-17"},  // a Saturday
    };
    for (const auto& [sold, deadline] : cases) EXPECT_EQ(filingDeadline(date(sold)), date(deadline)) << sold;
}

TEST(Filing, RequiredWhenTaxedOrAProvisionIsClaimed) {
    const Date sold = date("2030-06-01");
    const SaleDetails held{.acquired = date("2010-01-01"), .sold = sold};
    SaleDetails loan = held;
    loan.loss.replacementLoan = true;
    const struct {
        const char* name;
        SaleAmounts amounts;
        SaleDetails details;
        bool required;
    } cases[] = {
        {"taxed", amounts(70'000, 0, 2'500), held, true},
        {"no tax, but the special deduction claimed", amounts(40'000, 20'000, 0), held, true},
        {"a loss, no provision", amounts(30'000, 50'000, 0), held, false},
        {"no gain and no loss", amounts(30'000, 30'000, 0), held, false},
    };
    for (const auto& c : cases) {
        const SaleResult r = sale(c.amounts, c.details);
        EXPECT_EQ(r.filing.required, c.required) << c.name;
        EXPECT_EQ(r.filing.deadline, date("2031-03-17")) << c.name;
    }
    // Without a sale date the sale is on the day asked, and so is its deadline.
    EXPECT_EQ(sale(amounts(70'000, 0, 2'500)).filing.deadline, date("2027-03-15"));
    // A loss set against other income needs a return (the loss provisions end with 2027).
    loan.sold = date("2027-06-01");
    const SaleResult offset = sale(amounts(30'000, 50'000, 0, 40'000, 8'000), loan);
    EXPECT_TRUE(offset.filing.required);
    EXPECT_EQ(offset.filing.deadline, date("2028-03-15"));
}

// ---- Texts read strictly ----

TEST(StrictAmounts, APlainWholeNumberOrARefusalNamingIt) {
    const struct {
        const char* name;
        const char* text;  // the revenue
        std::optional<Thousands> value;
    } cases[] = {
        {"digits", "70000", 70'000},
        {"blanks around", " 70000 ", 70'000},
        {"empty", "", 0},
        {"a minus, for the range check", "-5", -5},
        {"a comma", "70,000", std::nullopt},
        {"a blank inside", "70 000", std::nullopt},
        {"a letter", "70000a", std::nullopt},
        {"a point", "70.5", std::nullopt},
        {"a lone minus", "-", std::nullopt},
        {"full-width digits", "\x82\x56\x82\x4f", std::nullopt},  // ７０ in code page 932
    };
    for (const auto& c : cases) {
        const auto read = strictAmountsOf(testing::texts({"5000", c.text, "0", "2500", "0"}));
        if (c.value) {
            ASSERT_TRUE(std::holds_alternative<SaleAmounts>(read)) << c.name;
            EXPECT_EQ(std::get<SaleAmounts>(read).revenue, c.value->yen) << c.name;
            EXPECT_EQ(std::get<SaleAmounts>(read).totalIncome, 5'000 * k) << c.name;
        } else {
            ASSERT_TRUE(std::holds_alternative<SaleError>(read)) << c.name;
            EXPECT_EQ(std::get<SaleError>(read).field, "revenue") << c.name;
        }
    }
    const auto comma = std::get<SaleError>(strictAmountsOf(testing::texts({"0", "70,000", "0", "0", "0"})));
    EXPECT_EQ(comma.message.ja.rfind("譲渡収入「70,000」は", 0), 0u) << comma.message.ja;
    EXPECT_EQ(comma.message.en.rfind("the revenue \"70,000\" is not a plain whole number", 0), 0u) << comma.message.en;
    const auto wide = std::get<SaleError>(strictAmountsOf(testing::texts({"0", "\x82\x56\x82\x4f", "0", "0", "0"})));
    EXPECT_EQ(wide.message.ja.rfind("譲渡収入は", 0), 0u);
    // The first text is named too.
    EXPECT_EQ(std::get<SaleError>(strictAmountsOf(testing::texts({"8,000", "1", "0", "0", "0"}))).field, "totalIncome");
}

// The details' figures as quovel-calc reads them: the text's own digits to the unit, whatever
// a double would have made of them; the same texts read as before, and none other.
TEST(ExactFigures, TheTextToTheUnitAsWritten) {
    const struct {
        const char* name;
        const char* text;  // thousands of yen, to the yen
        std::optional<Exact> read;
    } cases[] = {
        {"whole thousands", "1234", Exact{1'234'000}},
        {"to the yen", "1234.567", Exact{1'234'567}},
        {"trailing zeros are no fraction", "1234.5670000", Exact{1'234'567}},
        {"a fraction of a yen", "1234.5675", Exact{1'234'567, true}},
        {"past a double's digits", "1000.0000000000000001", Exact{1'000'000, true}},
        {"a double's sum", "0.30000000000000004", Exact{300, true}},
        {"a point alone after", "1.", Exact{1'000}},
        {"a point alone before", ".5", Exact{500}},
        {"minus zero", "-0", Exact{0}},
        {"below zero, rounded down", "-0.0001", Exact{-1, true}},
        {"negative", "-5", Exact{-5'000}},
        {"larger than any amount", "99999999999999999999999", Exact{kBeyondRange}},
        {"infinite", "Infinity", Exact{kBeyondRange}},
        {"minus infinity", "-inf", Exact{-kBeyondRange}},
        {"not a number: above every range", "nan(12)", Exact{kBeyondRange}},
        {"empty", "", std::nullopt},
        {"a point alone", ".", std::nullopt},
        {"a minus alone", "-", std::nullopt},
        {"a plus", "+1", std::nullopt},
        {"a blank", " 1", std::nullopt},
        {"an exponent", "1e3", std::nullopt},
        {"hexadecimal", "0x10", std::nullopt},
        {"a comma", "1,000", std::nullopt},
        {"half a word", "infinit", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(parseExact(c.text, kYenDecimals), c.read) << c.name;
    // Hundredths of a square metre, and the comparisons the checks make.
    EXPECT_EQ(parseExact("85.37", 2), Exact{8'537});
    const Exact justOver = *parseExact("10000.001", 2);
    EXPECT_TRUE(justOver > 1'000'000 && justOver >= 1'000'000 && !(justOver <= 1'000'000));
    EXPECT_TRUE(Exact{1'000'000} <= 1'000'000 && Exact{1'000'000} == 1'000'000);
    EXPECT_TRUE(*parseExact("0.001", 2) > 0 && *parseExact("-0.001", 2) < 0);
}

}  // namespace
}  // namespace quovel
