// SPDX-License-Identifier: GPL-3.0-or-later
// The new home's loan credit and the sale's relief it is weighed against.

#include <algorithm>

#include <gtest/gtest.h>

#include "engine/move.h"
#include "sale_fixtures.h"

namespace quovel {
namespace {

using testing::date;

constexpr Yen k = 1000;

struct TermCase {
    const char* name;
    int year;
    HomeClass c;
    bool existing, family;
    Yen limit;  // -1: not covered
    int years;
    bool outline;
};

// Tax answers No.1211, 1213 (new) and 1214 (existing); 2026 on from the FY2026 reform outline.
TEST(LoanCredit, LimitAndTermByYearClassAndHousehold) {
    const TermCase cases[] = {
        {"2021 is before the data", 2021, HomeClass::Certified, false, false, -1, 0, false},
        {"new certified 2022", 2022, HomeClass::Certified, false, false, 50'000 * k, 13, false},
        {"new other 2023", 2023, HomeClass::Other, false, false, 30'000 * k, 13, false},
        {"new certified 2024", 2024, HomeClass::Certified, false, false, 45'000 * k, 13, false},
        {"new certified 2024 family", 2024, HomeClass::Certified, false, true, 50'000 * k, 13, false},
        {"new zeh 2025 family", 2025, HomeClass::Zeh, false, true, 45'000 * k, 13, false},
        {"new energy 2025", 2025, HomeClass::Energy, false, false, 30'000 * k, 13, false},
        {"new energy 2025 family", 2025, HomeClass::Energy, false, true, 40'000 * k, 13, false},
        {"new other 2025 (permit by 2023)", 2025, HomeClass::Other, false, false, 20'000 * k, 10, false},
        {"existing zeh 2025", 2025, HomeClass::Zeh, true, false, 30'000 * k, 10, false},
        {"existing zeh 2025 family: no uplift", 2025, HomeClass::Zeh, true, true, 30'000 * k, 10, false},
        {"existing other 2022", 2022, HomeClass::Other, true, false, 20'000 * k, 10, false},
        {"new certified 2026", 2026, HomeClass::Certified, false, false, 45'000 * k, 13, true},
        {"new energy 2027", 2027, HomeClass::Energy, false, false, 20'000 * k, 13, true},
        {"new energy 2028 leaves the credit", 2028, HomeClass::Energy, false, false, 0, 0, true},
        {"new other 2028", 2028, HomeClass::Other, false, false, 0, 0, true},
        {"existing zeh 2026", 2026, HomeClass::Zeh, true, false, 35'000 * k, 13, true},
        {"existing zeh 2030 family", 2030, HomeClass::Zeh, true, true, 45'000 * k, 13, true},
        {"existing energy 2026 family", 2026, HomeClass::Energy, true, true, 30'000 * k, 13, true},
        {"existing other 2026", 2026, HomeClass::Other, true, false, 20'000 * k, 10, true},
        {"2031 is after the data", 2031, HomeClass::Zeh, true, false, -1, 0, false},
    };
    for (const TermCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto t = creditTerm(c.year, c.c, c.existing, c.family);
        if (c.limit < 0) {
            EXPECT_FALSE(t.has_value());
            continue;
        }
        ASSERT_TRUE(t.has_value());
        EXPECT_EQ(t->limit, c.limit);
        EXPECT_EQ(t->years, c.years);
        EXPECT_EQ(t->outline, c.outline);
        EXPECT_EQ(t->residentCap, 97'500);
    }
}

using testing::Thousands;
using testing::thousands;
using testing::yen;

NewHome typedHome(const char* movedIn, std::vector<Thousands> balances) {
    NewHome h;
    h.movedIn = date(movedIn);
    h.homeClass = HomeClass::Certified;
    for (Thousands b : balances) h.balances.push_back(Exact{b.yen});
    return h;
}

CreditSchedule schedule(const NewHome& h) {
    auto out = creditSchedule(h);
    if (auto* e = std::get_if<SaleError>(&out)) {
        ADD_FAILURE() << e->field << ": " << e->message.en;
        return {};
    }
    return std::get<CreditSchedule>(out);
}

struct YearCase {
    const char* name;
    Thousands balance;
    std::optional<std::int64_t> incomeTax, taxableIncome;  // thousands
    CreditYear want;
};

// 0.7 % of the balance up to the limit, cut to 100 yen; income tax first, then resident tax up
// to 5 % of the taxable income and at most 97,500 yen.
TEST(LoanCredit, EachYearFromIncomeTaxThenResidentTax) {
    const YearCase cases[] = {
        {"30,000 thousand gives 210,000 yen", 30'000, 500, std::nullopt, {2024, 30'000 * k, 210'000, 210'000, 0, 0}},
        {"the limit of a certified home in 2024", 60'000, 500, std::nullopt, {2024, 60'000 * k, 315'000, 315'000, 0, 0}},
        {"cut to 100 yen", yen(12'345'678), 500, std::nullopt, {2024, 12'345'678, 86'400, 86'400, 0, 0}},
        {"resident tax at its 97,500 yen cap", 30'000, 100, 3'000, {2024, 30'000 * k, 210'000, 100'000, 97'500, 12'500}},
        {"resident tax at 5 % of the taxable income", 30'000, 100, 1'000, {2024, 30'000 * k, 210'000, 100'000, 50'000, 60'000}},
        {"income tax from the taxable income", 30'000, std::nullopt, 3'000, {2024, 30'000 * k, 210'000, 202'500, 7'500, 0}},
    };
    for (const YearCase& c : cases) {
        SCOPED_TRACE(c.name);
        NewHome h = typedHome("2024-04-01", {c.balance});
        if (c.incomeTax) h.incomeTax = {thousands(*c.incomeTax)};
        if (c.taxableIncome) h.taxableIncome = thousands(*c.taxableIncome);
        const CreditSchedule s = schedule(h);
        ASSERT_EQ(s.years.size(), 1u);
        EXPECT_EQ(s.years[0], c.want);
        EXPECT_EQ(s.total, c.want.fromIncomeTax + c.want.fromResidentTax);
    }
}

TEST(LoanCredit, AFigurePerYearOrOneForEveryYear) {
    // Each year's income tax in turn; the last given stands for the years after it.
    NewHome h = typedHome("2024-04-01", {30'000, 30'000, 30'000});
    h.incomeTax = {thousands(250), thousands(100)};
    h.taxableIncome = thousands(10'000);
    const CreditSchedule s = schedule(h);
    ASSERT_EQ(s.years.size(), 3u);
    EXPECT_EQ(s.years[0].fromIncomeTax, 210'000);
    EXPECT_EQ(s.years[1].fromIncomeTax, 100'000);
    EXPECT_EQ(s.years[1].fromResidentTax, 97'500);
    EXPECT_EQ(s.years[2], (CreditYear{2026, 30'000 * k, 210'000, 100'000, 97'500, 12'500}));
    EXPECT_EQ(s.total, 210'000 + 2 * 197'500);
}

TEST(LoanCredit, YearEndBalancesFromTheLoan) {
    // Moved in in March: nine payments (April to December) in the first year.
    const Date march = date("2025-03-15");
    EXPECT_EQ(yearEndBalances(12'000 * k, 1.2, 10, Repayment::EqualPrincipal, march, 3),
              (std::vector<Yen>{11'100'000, 9'900'000, 8'700'000}));
    // Without interest both ways repay the same principal.
    EXPECT_EQ(yearEndBalances(12'000 * k, 0, 10, Repayment::EqualPayments, march, 3),
              yearEndBalances(12'000 * k, 0, 10, Repayment::EqualPrincipal, march, 3));
    // Equal payments at 1.2 %: B = L(1+i)^n - P((1+i)^n - 1)/i with i = 0.1 % a month (worked
    // apart from the program); the last years are repaid to 0.
    const auto annuity = yearEndBalances(12'000 * k, 1.2, 10, Repayment::EqualPayments, march, 11);
    EXPECT_EQ(annuity[0], 11'149'073);
    EXPECT_EQ(annuity[1], 10'002'531);
    EXPECT_EQ(annuity[9], 317'874);
    EXPECT_EQ(annuity[10], 0);
    // Moved in in December: nothing repaid in that year.
    EXPECT_EQ(yearEndBalances(39'000 * k, 0, 39, Repayment::EqualPrincipal, date("2025-12-20"), 2),
              (std::vector<Yen>{39'000'000, 38'000'000}));
}

struct EntryCase {
    const char* name;
    void (*change)(NewHome&);
    const char* field;
};

TEST(LoanCredit, BadEntriesAreRefusedNamingTheEntry) {
    const EntryCase cases[] = {
        {"negative loan", [](NewHome& h) { h.loanAmount = thousands(-1); }, "loanAmount"},
        {"rate over 100 %", [](NewHome& h) { h.loanRate = 100.5; }, "loanRate"},
        {"negative rate", [](NewHome& h) { h.loanRate = -0.1; }, "loanRate"},
        {"typed balance above the loan", [](NewHome& h) { h.balances = {thousands(30'001)}; }, "loanBalances"},
        {"move-in before the data", [](NewHome& h) { h.movedIn = date("2021-12-31"); }, "newHomeMovedIn"},
        {"move-in after the data", [](NewHome& h) { h.movedIn = date("2031-01-01"); }, "newHomeMovedIn"},
        {"no loan and no balances", [](NewHome& h) { h.loanAmount.reset(); }, "loanAmount"},
        {"negative income tax", [](NewHome& h) { h.incomeTax = {thousands(-1)}; }, "incomeTax"},
    };
    for (const EntryCase& c : cases) {
        SCOPED_TRACE(c.name);
        NewHome h;
        h.movedIn = date("2025-04-01");
        h.loanAmount = thousands(30'000);
        h.loanRate = 1;
        h.loanYears = 35;
        c.change(h);
        const auto out = creditSchedule(h);
        ASSERT_TRUE(std::holds_alternative<SaleError>(out));
        EXPECT_EQ(std::get<SaleError>(out).field, c.field);
        EXPECT_FALSE(std::get<SaleError>(out).message.ja.empty());
    }
}

struct ConditionCase {
    const char* name;
    void (*change)(NewHome&);
    bool met;
};

TEST(LoanCredit, AnUnmetConditionIsAReasonNotAnError) {
    const ConditionCase cases[] = {
        {"a term of 10 years", [](NewHome& h) { h.loanYears = 10; }, true},
        {"a term of 9 years", [](NewHome& h) { h.loanYears = 9; }, false},
        {"50 square metres", [](NewHome& h) { h.floorArea = Exact{50 * 100}; }, true},
        {"45 square metres with an income of 12,000 thousand", [](NewHome& h) {
             h.floorArea = Exact{45 * 100};
             h.totalIncome = 12'000 * k;
         }, false},
        {"45 square metres with an income of 10,000 thousand", [](NewHome& h) {
             h.floorArea = Exact{45 * 100};
             h.totalIncome = 10'000 * k;
         }, true},
        {"39 square metres", [](NewHome& h) {
             h.floorArea = Exact{39 * 100};
             h.totalIncome = 5'000 * k;
         }, false},
        {"an income of 20,000 thousand", [](NewHome& h) { h.totalIncome = 20'000 * k; }, true},
        {"an income above 20,000 thousand", [](NewHome& h) { h.totalIncome = 20'000'001; }, false},
        {"a new home below the energy standard in 2028", [](NewHome& h) {
             h.movedIn = date("2028-04-01");
             h.homeClass = HomeClass::Other;
         }, false},
    };
    for (const ConditionCase& c : cases) {
        SCOPED_TRACE(c.name);
        NewHome h;
        h.movedIn = date("2025-04-01");
        h.homeClass = HomeClass::Energy;
        h.loanAmount = thousands(30'000);
        h.loanRate = 1;
        h.loanYears = 35;
        c.change(h);
        const CreditSchedule s = schedule(h);
        EXPECT_EQ(!s.notMet.has_value(), c.met) << (s.notMet ? s.notMet->en : "");
        EXPECT_EQ(s.years.empty(), !c.met);
    }
}

TEST(LoanCredit, AMoveInFrom2026SaysItRestsOnTheOutline) {
    NewHome h = typedHome("2026-04-01", {30'000});
    const CreditSchedule s = schedule(h);
    ASSERT_FALSE(s.restsOn.empty());
    EXPECT_NE(s.restsOn[0].ja.find("令和8年度税制改正大綱"), std::string::npos);
    for (const Message& m : schedule(typedHome("2025-04-01", {30'000})).restsOn)
        EXPECT_EQ(m.ja.find("大綱"), std::string::npos) << m.ja;
}

// A long-term sale of a home lived in since 2010, and december2025()'s new home: the balances
// are 39,000 thousand down to 27,000 thousand over 13 years, the credits 0.7 % of them, in all
// 0.007 x (39 + 38 + ... + 27) x 1,000,000 = 0.007 x 429,000,000 = 3,003,000 yen, all taken
// from an income tax of 300 thousand a year.

SaleDetails livedIn(const char* sold) {
    SaleDetails d;
    d.acquired = date("2010-04-01");
    d.movedIn = date("2010-05-01");
    d.sold = date(sold);
    return d;
}

MoveAnswer move(const SaleAmounts& a, const SaleDetails& d, const NewHome& h) {
    auto out = computeMove(RuleSetId::Current, a, d, h);
    if (auto* e = std::get_if<SaleError>(&out)) {
        ADD_FAILURE() << e->field << ": " << e->message.en;
        return {};
    }
    return std::get<MoveAnswer>(out);
}

const MoveTreatment* treatment(const MoveAnswer& a, std::string_view key) {
    for (const MoveTreatment& t : a.treatments) {
        if (t.key == key) return &t;
    }
    return nullptr;
}

TEST(Move, TheCreditWinsOverASmallGain) {
    // Gain 50,000 - 40,000 - 2,000 = 8,000 thousand. With the 3,000万 deduction the tax is 0 but
    // the credit is barred: net 0. Declined: 8,000,000 x 15.315 % = 1,225,200 income tax and
    // 5 % = 400,000 resident tax, 1,625,200 in all, less the credit 3,003,000: net -1,377,800.
    const MoveAnswer a = move({0, 50'000 * k, 40'000 * k, 2'000 * k, 0}, livedIn("2026-03-31"), testing::december2025());
    EXPECT_EQ(a.credit.total, 3'003'000);
    ASSERT_EQ(a.credit.years.size(), 13u);
    EXPECT_EQ(a.credit.years.back().balance, 27'000'000);
    const MoveTreatment* longTerm = treatment(a, "longTerm");
    ASSERT_NE(longTerm, nullptr);
    EXPECT_TRUE(longTerm->saleRelief);
    EXPECT_EQ(longTerm->net, 0);
    const MoveTreatment* declined = treatment(a, "declined");
    ASSERT_NE(declined, nullptr);
    EXPECT_FALSE(declined->saleRelief);
    EXPECT_EQ(declined->saleTax, 1'625'200);
    EXPECT_EQ(declined->creditTotal, 3'003'000);
    EXPECT_EQ(declined->net, -1'377'800);
    EXPECT_EQ(a.treatments[a.best].key, "declined");
    EXPECT_EQ(treatment(a, "shortTerm"), nullptr);  // held over five years
}

TEST(Move, TheDeductionWinsOverALargeGain) {
    // Gain 80,000 - 48,000 - 2,000 = 30,000 thousand. Declined: 4,500,000 x 1.021 = 4,594,500
    // and 1,500,000, 6,094,500 in all, less 3,003,000: net 3,091,500. With the deduction the
    // tax is 0, net 0: the long-term figure with the deduction wins (the reduced rate ties it
    // and comes later).
    const MoveAnswer a = move({0, 80'000 * k, 48'000 * k, 2'000 * k, 0}, livedIn("2026-03-31"), testing::december2025());
    const MoveTreatment* declined = treatment(a, "declined");
    ASSERT_NE(declined, nullptr);
    EXPECT_EQ(declined->saleTax, 6'094'500);
    EXPECT_EQ(declined->net, 3'091'500);
    EXPECT_EQ(a.treatments[a.best].key, "longTerm");
    EXPECT_EQ(a.treatments[a.best].net, 0);
    ASSERT_NE(treatment(a, "reducedRate"), nullptr);
    EXPECT_TRUE(treatment(a, "reducedRate")->saleRelief);
}

TEST(Move, ALossKeepsBothTheLossProvisionAndTheCredit) {
    // A loss of 11,000 thousand with a replacement home bought with a loan (41条の5): no
    // provision that bars the credit is claimed, so every treatment keeps it.
    SaleDetails d = livedIn("2026-03-31");
    d.loss.replacementLoan = true;
    const SaleAmounts amounts{6'000 * k, 30'000 * k, 40'000 * k, 1'000 * k, 50'000 * k};
    const MoveAnswer a = move(amounts, d, testing::december2025());
    ASSERT_FALSE(a.treatments.empty());
    for (const MoveTreatment& t : a.treatments) {
        SCOPED_TRACE(std::string(t.key));
        EXPECT_FALSE(t.saleRelief);
        EXPECT_EQ(t.creditTotal, 3'003'000);
    }
    EXPECT_EQ(treatment(a, "declined"), nullptr);  // no deduction to decline
    const SaleResult s = testing::sale(amounts, d);
    ASSERT_TRUE(s.loss.has_value());
    EXPECT_EQ(s.loss->provision, LossProvision::ReplacementHome);
}

struct WindowCase {
    const char* name;
    const char* sold;
    bool bars;
};

TEST(Move, TheReliefBarsTheCreditFromTwoYearsBeforeToThreeAfterMovingIn) {
    const WindowCase cases[] = {
        {"three years before", "2022-12-31", false},
        {"two years before", "2023-01-01", true},
        {"the year of moving in", "2025-06-30", true},
        {"three years after", "2028-12-31", true},
        {"four years after", "2029-01-01", false},
    };
    for (const WindowCase& c : cases) {
        SCOPED_TRACE(c.name);
        const MoveAnswer a = move({0, 50'000 * k, 40'000 * k, 2'000 * k, 0}, livedIn(c.sold), testing::december2025());
        EXPECT_EQ(a.barredFrom, 2023);
        EXPECT_EQ(a.barredTo, 2028);
        EXPECT_EQ(a.saleBars, c.bars);
        ASSERT_NE(treatment(a, "longTerm"), nullptr);
        EXPECT_EQ(treatment(a, "longTerm")->saleRelief, c.bars);
        EXPECT_EQ(treatment(a, "declined") != nullptr, c.bars);
    }
    const auto early = computeMove(RuleSetId::Current, {0, 50'000 * k, 40'000 * k, 2'000 * k, 0}, livedIn("2020-03-31"), testing::december2025());
    ASSERT_TRUE(std::holds_alternative<SaleError>(early));
    EXPECT_EQ(std::get<SaleError>(early).field, "sold");
}

struct HouseholdMoveCase {
    const char* name;
    std::optional<std::int64_t> secondLoan;  // thousand yen; none: he has no loan of his own
    Yen secondNet;
    const char* secondBest;
    Yen totalNet;
};

TEST(Move, EachCoOwnerOnHisShareWithHisOwnLoan) {
    // Halves of a gain of 8,000 thousand: 4,000 each. With the deduction each pays 0; declined,
    // 4,000,000 x 15.315 % = 612,600 and 5 % = 200,000, 812,600. The first owner's loan is the
    // sole owner's (credit 3,003,000): declined nets 812,600 - 3,003,000 = -2,190,400. A second
    // owner with half that loan (balances 19.5 down to 13.5 million, 13 x 16.5 million x 0.7 % =
    // 1,501,500) nets 812,600 - 1,501,500 = -688,900 declined; without a loan he has no credit
    // and keeps the deduction, net 0.
    const HouseholdMoveCase cases[] = {
        {"the second owner has half the loan", 19'500, -688'900, "declined", -2'879'300},
        {"the second owner has no loan", std::nullopt, 0, "longTerm", -2'190'400},
    };
    for (const HouseholdMoveCase& c : cases) {
        SCOPED_TRACE(c.name);
        const NewHome first = testing::december2025();
        NewHome second = first;
        second.loanAmount = c.secondLoan ? std::optional(thousands(*c.secondLoan)) : std::nullopt;
        const OwnerMove owners[] = {{{1, 2}, livedIn("2026-03-31"), first, true},
                                    {{1, 2}, livedIn("2026-03-31"), second, c.secondLoan.has_value()}};
        const auto out = computeHouseholdMove(RuleSetId::Current, {0, 50'000 * k, 40'000 * k, 2'000 * k, 0}, owners);
        ASSERT_TRUE(std::holds_alternative<HouseholdMove>(out)) << std::get<SaleError>(out).message.en;
        const HouseholdMove& h = std::get<HouseholdMove>(out);
        ASSERT_EQ(h.owners.size(), 2u);
        const MoveAnswer& a = h.owners[0];
        EXPECT_EQ(a.treatments[a.best].key, "declined");
        EXPECT_EQ(a.treatments[a.best].net, -2'190'400);
        const MoveAnswer& b = h.owners[1];
        EXPECT_EQ(treatment(b, "declined")->saleTax, 812'600);
        EXPECT_EQ(b.treatments[b.best].key, c.secondBest);
        EXPECT_EQ(b.treatments[b.best].net, c.secondNet);
        EXPECT_EQ(b.ownLoan, c.secondLoan.has_value());
        EXPECT_EQ(h.totalNet, c.totalNet);
        if (!c.secondLoan) {
            EXPECT_EQ(b.credit.total, 0);
            EXPECT_TRUE(b.credit.years.empty());
            const auto lines = moveLines(b);
            EXPECT_NE(std::find_if(lines.begin(), lines.end(),
                                   [](const Message& m) { return m.en == "no loan credit: no loan of his own"; }),
                      lines.end());
        }
    }
}

TEST(Move, ACoOwnersErrorNamesHim) {
    NewHome bad = testing::december2025();
    bad.loanRate = 120;
    const OwnerMove wrongLoan[] = {{{1, 2}, livedIn("2026-03-31"), testing::december2025(), true},
                                   {{1, 2}, livedIn("2026-03-31"), bad, true}};
    const auto rate = computeHouseholdMove(RuleSetId::Current, {0, 50'000 * k, 40'000 * k, 2'000 * k, 0}, wrongLoan);
    ASSERT_TRUE(std::holds_alternative<SaleError>(rate));
    EXPECT_EQ(std::get<SaleError>(rate).field, "loanRate");
    EXPECT_EQ(std::get<SaleError>(rate).owner, 1);

    const OwnerMove short_[] = {{{1, 2}, livedIn("2026-03-31"), testing::december2025(), true},
                                {{1, 3}, livedIn("2026-03-31"), testing::december2025(), false}};
    const auto shares = computeHouseholdMove(RuleSetId::Current, {0, 50'000 * k, 40'000 * k, 2'000 * k, 0}, short_);
    ASSERT_TRUE(std::holds_alternative<SaleError>(shares));
    EXPECT_EQ(std::get<SaleError>(shares).field, "share");
}

}  // namespace
}  // namespace quovel
