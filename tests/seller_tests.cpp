// SPDX-License-Identifier: GPL-3.0-or-later
// The seller's real situation under the current rules: the law's dates (sales from 2014, the
// provisions' ends), the conditions of the home-sale provisions, co-owners, inherited homes.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/comparison_table.h"
#include "engine/owners.h"
#include "engine/sale_tax.h"
#include "sale_fixtures.h"

namespace quovel {
namespace {

constexpr Yen k = 1000;

using testing::date;
using testing::Thousands;
using testing::thousands;
using testing::yen;

SaleAmounts amounts(Thousands revenue, Thousands cost, Thousands expenses, Thousands replacement = 0) {
    return {0, revenue.yen, cost.yen, expenses.yen, replacement.yen};
}

SaleResult sale(const SaleAmounts& a, const SaleDetails& d, const std::string& name = {}) {
    const SaleOutcome out = computeSale(RuleSetId::Current, a, testing::asked(d));
    if (const auto* e = std::get_if<SaleError>(&out)) {
        ADD_FAILURE() << name << ": " << e->message.en;
        return {};
    }
    return std::get<SaleResult>(out);
}

// Held and lived over ten years on every sale day used here.
SaleDetails longHeld(const char* sold) {
    return {.acquired = date("2000-01-01"), .sold = date(sold), .movedIn = date("2000-01-01")};
}

const SaleAmounts kHome = amounts(80'000, 10'000, 2'000, 60'000);

// ---- The law over time ----

TEST(LawOverTime, SalesFrom2014AndTheProvisionsEnds) {
    // Before the first day: refused, naming it.
    const SaleOutcome early = computeSale(RuleSetId::Current, kHome, {.sold = date("2013-12-31")});
    ASSERT_TRUE(std::holds_alternative<SaleError>(early));
    EXPECT_EQ(std::get<SaleError>(early).field, "sold");
    EXPECT_EQ(std::get<SaleError>(early).message,
              (Message{"現行の税制は2014年1月1日以後の譲渡に使います", "the current rules are for sales on or after 2014-01-01"}));

    // Nothing changed from 2014 to 2026: the same figures.
    const SaleResult in2014 = sale(kHome, longHeld("2014-01-01"));
    const SaleResult in2026 = sale(kHome, longHeld("2026-06-30"));
    EXPECT_TRUE(in2014.regime(Scenario::Replacement).applies);
    for (int i = 0; i < kScenarioCount; ++i) {
        EXPECT_EQ(in2014.regimes[i].applies, in2026.regimes[i].applies) << i;
        EXPECT_EQ(in2014.regimes[i].tax, in2026.regimes[i].tax) << i;
    }

    // The replacement provision ends on 2027-12-31.
    const SaleResult last = sale(kHome, longHeld("2027-12-31"));
    const SaleResult after = sale(kHome, longHeld("2028-01-01"));
    EXPECT_TRUE(last.regime(Scenario::Replacement).applies);
    const RegimeResult& ended = after.regime(Scenario::Replacement);
    EXPECT_FALSE(ended.applies);
    EXPECT_EQ(ended.reason, Reason::ProvisionEnded);
    EXPECT_EQ(ended.reasonText, (Message{"適用期限（2027年12月31日）後の譲渡", "sold after the provision ended (2027-12-31)"}));
    EXPECT_TRUE(after.regime(Scenario::ReducedRate).applies);  // 31の3 has no end
    EXPECT_FALSE(after.next.has_value());
}

TEST(LawOverTime, EndsAreDatedEntriesWithTheirSource) {
    const RuleSet& law = ruleSet(RuleSetId::Current);
    EXPECT_EQ(law.key, "current");
    for (const char* name : {"provision.replacement", "provision.lossReplacement", "provision.lossSpecific", "provision.vacantHome"}) {
        EXPECT_NE(law.find(name, date("2027-12-31")), nullptr) << name;
        EXPECT_EQ(law.find(name, date("2028-01-01")), nullptr) << name;
        EXPECT_EQ(law.endedBefore(name, date("2028-01-01")), date("2027-12-31")) << name;
        EXPECT_FALSE(law.endedBefore(name, date("2027-12-31")).has_value()) << name;
        EXPECT_NE(law.find(name, date("2027-12-31"))->source.find("2027年12月31日"), std::string_view::npos) << name;
    }
}

TEST(LawOverTime, NoHintPointsPastAnEnd) {
    // Over ten years held only from 2028-01-01: the replacement's day is past its end, the
    // reduced rate's is not.
    const SaleResult r = sale(kHome, {.acquired = date("2017-06-01"), .sold = date("2026-06-30")});
    EXPECT_FALSE(r.regime(Scenario::Replacement).appliesFrom.has_value());
    EXPECT_EQ(r.regime(Scenario::ReducedRate).appliesFrom, date("2028-01-01"));
    ASSERT_TRUE(r.next.has_value());
    EXPECT_EQ(r.next->regime, Scenario::ReducedRate);
    // One day earlier the replacement is still within its end.
    const SaleResult earlier = sale(kHome, {.acquired = date("2016-12-31"), .sold = date("2026-06-30")});
    EXPECT_EQ(earlier.regime(Scenario::Replacement).appliesFrom, date("2027-01-01"));
}

// ---- The conditions of the home-sale provisions ----

struct ConditionCase {
    const char* name;
    SaleDetails details;
    Deduction deduction;
    bool reduced, replacement;
    Reason reason;  // of the reduced rate and the replacement when ruled out
};

TEST(HomeSaleConditions, EachRulesOutTheProvisionsAndSaysWhy) {
    const auto with = [](const char* sold, auto change) {
        SaleDetails d = longHeld(sold);
        change(d);
        return d;
    };
    const ConditionCase cases[] = {
        {"no condition", longHeld("2026-06-30"), Deduction::Ordinary, true, true, Reason::None},
        {"related buyer", with("2026-06-30", [](SaleDetails& d) { d.relatedBuyer = true; }), Deduction::None, false, false,
         Reason::RelatedBuyer},
        // The special deduction's own year: the reduced rate is ruled out only by itself.
        {"claimed the year before", with("2026-06-30", [](SaleDetails& d) { d.claimedIn = 2025; }), Deduction::None, true,
         false, Reason::ClaimedRecently},
        {"claimed two years before", with("2026-06-30", [](SaleDetails& d) { d.claimedIn = 2024; }), Deduction::None,
         true, false, Reason::ClaimedRecently},
        {"claimed three years before", with("2026-06-30", [](SaleDetails& d) { d.claimedIn = 2023; }),
         Deduction::Ordinary, true, true, Reason::None},
        {"moved out, sold on the third 31 December",
         with("2026-12-31", [](SaleDetails& d) { d.movedOut = date("2023-03-01"); }), Deduction::Ordinary, true, true,
         Reason::None},
        {"moved out, sold the day after", with("2027-01-01", [](SaleDetails& d) { d.movedOut = date("2023-03-01"); }),
         Deduction::None, false, false, Reason::MovedOutTooLong},
        {"not claimed", with("2026-06-30", [](SaleDetails& d) { d.noSpecialDeduction = true; }), Deduction::None, true,
         true, Reason::None},
    };
    for (const auto& c : cases) {
        const SaleResult r = sale(kHome, c.details, c.name);
        EXPECT_EQ(r.deduction, c.deduction) << c.name;
        EXPECT_EQ(r.deductionText.ja.empty(), c.deduction == Deduction::Ordinary) << c.name;
        const Yen deduction = c.deduction == Deduction::Ordinary ? 30'000 * k : 0;
        for (Scenario s : {Scenario::ShortTerm, Scenario::LongTerm, Scenario::ReducedRate})
            EXPECT_EQ(r.regime(s).specialDeduction, deduction) << c.name;
        EXPECT_TRUE(r.regime(Scenario::LongTerm).applies) << c.name;
        EXPECT_EQ(r.regime(Scenario::ReducedRate).applies, c.reduced) << c.name;
        EXPECT_EQ(r.regime(Scenario::Replacement).applies, c.replacement) << c.name;
        if (!c.reduced) {
            EXPECT_EQ(r.regime(Scenario::ReducedRate).reason, c.reason) << c.name;
            EXPECT_EQ(r.regime(Scenario::Replacement).reason, c.reason) << c.name;
            EXPECT_FALSE(r.regime(Scenario::ReducedRate).reasonText.en.empty()) << c.name;
            EXPECT_FALSE(r.next.has_value()) << c.name;
        }
    }
    const SaleResult moved = sale(kHome, with("2027-01-01", [](SaleDetails& d) { d.movedOut = date("2023-03-01"); }));
    EXPECT_EQ(moved.regime(Scenario::ReducedRate).reasonText,
              (Message{"住まなくなった日から3年を経過する日の属する年の12月31日（2026年12月31日）後の譲渡",
                       "sold after 2026-12-31, the third 31 December after moving out"}));
    const SaleResult claimed = sale(kHome, with("2026-06-30", [](SaleDetails& d) { d.claimedIn = 2024; }));
    EXPECT_EQ(claimed.regime(Scenario::Replacement).reasonText,
              (Message{"2024年に3,000万円の特別控除（措法35条）を適用（前年・前々年の適用で買換えの特例（措法36条の2）は受けられない、"
                       "タックスアンサーNo.3355）",
                       "the 30 million yen special deduction (35) was used in 2024: its use in the two previous years rules out "
                       "the replacement provision (36の2) (tax answer No.3355)"}));
}

// Each provision looks back over its own years (tax answers No.3302, 3305, 3355, 3370, 3390):
// the special deduction is ruled out by the replacement in the year of sale itself, the loss
// provisions by another loss provision up to three years before.
TEST(HomeSaleConditions, EachProvisionHasItsOwnLookBack) {
    using P = Provision;
    const struct {
        const char* name;
        Claimed claim;
        bool deduction, reduced, replacement;
    } gains[] = {
        {"36の2 in the year of sale rules out 35", {P::Replacement, 2026}, false, true, true},
        {"36の2 two years before rules out 35", {P::Replacement, 2024}, false, true, true},
        {"36の2 three years before rules out nothing", {P::Replacement, 2023}, true, true, true},
        {"36の5 in the year of sale rules out 35", {P::Exchange, 2026}, false, true, true},
        {"35 in the year of sale rules out nothing", {P::SpecialDeduction, 2026}, true, true, true},
        {"35 the year before rules out 35 and 36の2", {P::SpecialDeduction, 2025}, false, true, false},
        {"31の3 the year before rules out 31の3 and 36の2", {P::ReducedRate, 2025}, true, false, false},
        {"31の3 three years before rules out nothing", {P::ReducedRate, 2023}, true, true, true},
        {"41の5 two years before rules out 35 and 36の2", {P::LossReplacement, 2024}, false, true, false},
        {"41の5の2 in the year of sale rules out nothing", {P::LossSpecific, 2026}, true, true, true},
    };
    for (const auto& row : gains) {
        SaleDetails d = longHeld("2026-06-30");
        d.claimed = {row.claim};
        const SaleResult r = sale(kHome, d, row.name);
        EXPECT_EQ(r.deduction == Deduction::Ordinary, row.deduction) << row.name;
        EXPECT_EQ(r.regime(Scenario::ReducedRate).applies, row.reduced) << row.name;
        EXPECT_EQ(r.regime(Scenario::Replacement).applies, row.replacement) << row.name;
    }
    const struct {
        const char* name;
        Claimed claim;
        bool relief;
    } losses[] = {
        {"41の5の2 three years before rules out 41の5の2", {P::LossSpecific, 2023}, false},
        {"41の5 in the year of sale rules out 41の5の2", {P::LossReplacement, 2026}, false},
        {"41の5の2 four years before rules out nothing", {P::LossSpecific, 2022}, true},
        {"35 in the year of sale rules out nothing", {P::SpecialDeduction, 2026}, true},
        {"35 the year before rules out 41の5の2", {P::SpecialDeduction, 2025}, false},
        {"36の2 in the year of sale rules out nothing", {P::Replacement, 2026}, true},
        {"36の2 the year before rules out 41の5の2", {P::Replacement, 2025}, false},
    };
    for (const auto& row : losses) {
        SaleDetails d = longHeld("2026-06-30");
        d.claimed = {row.claim};
        d.loss.loanBalance = thousands(50'000);
        const SaleResult r = sale(amounts(30'000, 60'000, 0), d, row.name);
        ASSERT_TRUE(r.loss.has_value()) << row.name;
        EXPECT_EQ(r.loss->provision.has_value(), row.relief) << row.name;
        if (!row.relief) {
            EXPECT_NE(r.loss->reason.en.find("(tax answer No.3390)"), std::string::npos) << r.loss->reason.en;
        }
    }
    // A year after the sale's is refused.
    SaleDetails later = longHeld("2026-06-30");
    later.claimed = {{P::Replacement, 2027}};
    EXPECT_EQ(std::get<SaleError>(computeSale(RuleSetId::Current, kHome, later)).field, "claimed");
    EXPECT_EQ(parseProvision("36-2"), P::Replacement);
    EXPECT_EQ(parseProvision("41の5の2"), P::LossSpecific);
    EXPECT_FALSE(parseProvision("36").has_value());
}

TEST(HomeSaleConditions, TaxAnswer3208WithoutTheSpecialDeduction) {
    const SaleResult r = sale(amounts(145'000, 100'000, 5'000), {.noSpecialDeduction = true});
    const RegimeResult& x = r.regime(Scenario::LongTerm);
    EXPECT_EQ(x.specialDeduction, 0);
    EXPECT_EQ(x.taxableGain, 40'000 * k);
    EXPECT_EQ(x.incomeTax, 6'000 * k);
    EXPECT_EQ(x.incomeTaxWithSurtax, 6'126'000);
    EXPECT_EQ(x.residentTax, 2'000 * k);
    // The reduced rate on the whole taxable gain.
    EXPECT_TRUE(r.regime(Scenario::ReducedRate).applies);
    EXPECT_EQ(r.regime(Scenario::ReducedRate).taxableGain, 40'000 * k);
    EXPECT_EQ(r.regime(Scenario::ReducedRate).incomeTax, 4'000 * k);
    EXPECT_EQ(r.deductionText, (Message{"特別控除を受けない", "the special deduction is not claimed"}));
}

TEST(HomeSaleConditions, MovingOutEndsTheYearsLived) {
    const SaleResult r = sale(kHome, {.acquired = date("2000-01-01"), .sold = date("2022-06-30"),
                                      .movedIn = date("2010-01-01"), .movedOut = date("2019-12-31")});
    EXPECT_EQ(r.yearsLived, 9);
    EXPECT_EQ(r.regime(Scenario::Replacement).reason, Reason::LivedUnderTenYears);
    EXPECT_FALSE(r.regime(Scenario::Replacement).appliesFrom.has_value());  // it never grows
    EXPECT_TRUE(r.regime(Scenario::ReducedRate).applies);
    const SaleResult ten = sale(kHome, {.acquired = date("2000-01-01"), .sold = date("2022-06-30"),
                                        .movedIn = date("2010-01-01"), .movedOut = date("2020-01-01")});
    EXPECT_EQ(ten.yearsLived, 10);
    EXPECT_TRUE(ten.regime(Scenario::Replacement).applies);
}

// ---- Co-owners ----

void expectSameFigures(const SaleResult& a, const SaleResult& b, const std::string& name) {
    EXPECT_EQ(a.revenue, b.revenue) << name;
    EXPECT_EQ(a.expenses, b.expenses) << name;
    EXPECT_EQ(a.cost, b.cost) << name;
    for (int i = 0; i < kScenarioCount; ++i) {
        const RegimeResult &x = a.regimes[i], &y = b.regimes[i];
        EXPECT_EQ(x.gain, y.gain) << name << i;
        EXPECT_EQ(x.specialDeduction, y.specialDeduction) << name << i;
        EXPECT_EQ(x.taxableGain, y.taxableGain) << name << i;
        EXPECT_EQ(x.tax, y.tax) << name << i;
        EXPECT_EQ(x.netProceeds, y.netProceeds) << name << i;
        EXPECT_EQ(x.applies, y.applies) << name << i;
    }
}

TEST(CoOwners, TwoHalvesAreTwoSellersOfHalf) {
    const SaleDetails longTerm{.acquired = date("2018-01-01"), .sold = date("2026-06-30")};
    const SaleResult single = sale(amounts(75'000, 0, 2'500), longTerm);
    const Owner half{{1, 2}, longTerm};
    const std::vector<Owner> owners{half, half};
    const HouseholdOutcome out = computeHousehold(RuleSetId::Current, amounts(150'000, 0, 5'000), owners);
    ASSERT_TRUE(std::holds_alternative<HouseholdResult>(out));
    const HouseholdResult& h = std::get<HouseholdResult>(out);
    ASSERT_EQ(h.owners.size(), 2u);
    for (const SaleResult& o : h.owners) {
        expectSameFigures(o, single, "owner");
        EXPECT_EQ(o.share, (Share{1, 2}));
    }
    for (int i = 0; i < kScenarioCount; ++i) EXPECT_EQ(h.tax[i], 2 * single.regimes[i].tax) << i;
    EXPECT_EQ(h.best[0], Scenario::LongTerm);
    EXPECT_EQ(h.bestTax, 2 * single.regime(Scenario::LongTerm).tax);
    // Far below one seller of the whole.
    const SaleResult whole = sale(amounts(150'000, 0, 5'000), longTerm);
    EXPECT_LT(h.bestTax, whole.regime(Scenario::LongTerm).tax);
}

// An owner with his own acquisition date: his part is held on its own side of five years on
// 1 January, the other's stays short-term, and the household adds up each owner's best.
TEST(CoOwners, EachOwnerHoldsForHisOwnYears) {
    const Date sold = date("2026-06-30");
    const SaleDetails shortHeld{.acquired = date("2023-04-01"), .sold = sold};
    const struct {
        const char* name;
        Date acquired;
        Scenario best;
    } rows[] = {
        {"his since 2020-12-31: over five years, long-term", date("2020-12-31"), Scenario::LongTerm},
        {"his since 2021-01-01: five years, short-term", date("2021-01-01"), Scenario::ShortTerm},
    };
    for (const auto& row : rows) {
        const SaleDetails his{.acquired = row.acquired, .sold = sold};
        const std::vector<Owner> owners{{{1, 2}, shortHeld}, {{1, 2}, his}};
        const HouseholdOutcome out = computeHousehold(RuleSetId::Current, amounts(150'000, 0, 5'000), owners);
        ASSERT_TRUE(std::holds_alternative<HouseholdResult>(out)) << row.name;
        const HouseholdResult& h = std::get<HouseholdResult>(out);
        const SaleResult first = sale(amounts(75'000, 0, 2'500), shortHeld, row.name);
        const SaleResult second = sale(amounts(75'000, 0, 2'500), his, row.name);
        expectSameFigures(h.owners[0], first, row.name);
        expectSameFigures(h.owners[1], second, row.name);
        EXPECT_EQ(h.best[0], Scenario::ShortTerm) << row.name;
        EXPECT_EQ(h.best[1], row.best) << row.name;
        EXPECT_EQ(h.bestTax, first.regime(Scenario::ShortTerm).tax + second.regime(row.best).tax) << row.name;
        for (int i = 0; i < kScenarioCount; ++i)
            EXPECT_EQ(h.tax[i], first.regimes[i].tax + second.regimes[i].tax) << row.name << " " << i;
    }
}

// An owner's own entry that the computation refuses names him.
TEST(CoOwners, AnOwnersOwnErrorSaysWhichOwner) {
    const SaleDetails shared{.acquired = date("2010-04-01"), .sold = date("2026-06-30"), .movedIn = date("2010-05-01")};
    SaleDetails his = shared;
    his.movedOut = date("2009-01-01");  // before he moved in
    const std::vector<Owner> owners{{{1, 2}, shared}, {{1, 2}, his}};
    const HouseholdOutcome out = computeHousehold(RuleSetId::Current, kHome, owners);
    const auto* e = std::get_if<SaleError>(&out);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->owner, 1);
    EXPECT_EQ(e->field, "movedOut");
    EXPECT_TRUE(ownerError(*e).ja.starts_with("共有者2: ")) << ownerError(*e).ja;
    const std::vector<Owner> badSum{{{1, 2}, shared}, {{1, 3}, shared}};
    EXPECT_EQ(std::get<SaleError>(computeHousehold(RuleSetId::Current, kHome, badSum)).owner, -1);  // the case's
}

TEST(CoOwners, SharesInExactYenAndThresholdsPerOwner) {
    // 100 yen in thirds: 33 yen each, the fraction dropped.
    EXPECT_EQ(sale(amounts(yen(100), 0, 0), {.share = Share{1, 3}}).revenue, 33);
    EXPECT_EQ(sale(amounts(yen(100), 0, 0), {.share = Share{2, 3}}).revenue, 66);
    // The replacement's revenue limit is each owner's: 200,000 in halves is 100,000 each.
    const SaleDetails half{.share = Share{1, 2}};
    EXPECT_TRUE(sale(amounts(200'000, 10'000, 0, 150'000), half).regime(Scenario::Replacement).applies);
    EXPECT_FALSE(sale(amounts(yen(200'000'002), 10'000, 0, 150'000), half).regime(Scenario::Replacement).applies);
    // The building's part too.
    const SaleResult b = sale(amounts(10'000, 60'000, 0), {.acquired = date("2006-03-01"), .sold = date("2026-03-01"),
                                                           .buildingCost = thousands(50'000), .structure = Structure::ReinforcedConcrete,
                                                           .share = Share{1, 2}});
    EXPECT_EQ(b.depreciation, 6'750 * k);
    EXPECT_EQ(b.cost, 30'000 * k - 6'750 * k);
}

TEST(CoOwners, BadSharesAreRefused) {
    const auto refused = [](std::vector<Owner> owners) {
        for (Owner& o : owners) o.details = testing::asked(o.details);
        const HouseholdOutcome out = computeHousehold(RuleSetId::Current, kHome, owners);
        const auto* e = std::get_if<SaleError>(&out);
        return e ? std::string(e->field) + ": " + e->message.en : std::string("computed");
    };
    EXPECT_EQ(refused({{{0, 1}, {}}, {{1, 1}, {}}}), "share: a share must be above 0 and at most 1");
    EXPECT_EQ(refused({{{3, 2}, {}}}), "share: a share must be above 0 and at most 1");
    EXPECT_EQ(refused({{{1, 2}, {}}, {{1, 3}, {}}}), "share: the shares do not sum to 1");
    EXPECT_EQ(refused({}), "share: there must be one to four owners");
    EXPECT_EQ(refused(std::vector<Owner>(5, {{1, 5}, {}})), "share: there must be one to four owners");
    EXPECT_EQ(refused({{{1, 3}, {}}, {{1, 3}, {}}, {{1, 3}, {}}}), "computed");
    EXPECT_FALSE(parseShare("0/0").has_value());
    EXPECT_FALSE(parseShare("1/-2").has_value());
    EXPECT_FALSE(parseShare("1.5/2").has_value());
    EXPECT_EQ(parseShare("1/2"), (Share{1, 2}));
    EXPECT_EQ(shareText({3, 4}), "3/4");
}

// ---- Inherited homes ----

TEST(InheritedHomes, TheInheritanceTaxIsAddedWithinThreeYearsAndTenMonths) {
    SaleDetails d{.acquired = date("1990-01-01"), .sold = date("2027-03-31"), .acquiredBy = AcquiredBy::Inheritance,
                  .inherited = date("2023-05-31"), .inheritanceTaxAddition = thousands(5'000)};
    const SaleResult within = sale(amounts(50'000, 10'000, 1'000), d);
    EXPECT_EQ(within.inheritanceTaxAddition, 5'000 * k);
    EXPECT_EQ(within.cost, 15'000 * k);
    EXPECT_TRUE(within.additionText.en.empty());
    EXPECT_EQ(within.acquiredBy, AcquiredBy::Inheritance);
    EXPECT_TRUE(within.regime(Scenario::ReducedRate).applies);  // the decedent's date counts

    d.sold = date("2027-04-01");
    const SaleResult after = sale(amounts(50'000, 10'000, 1'000), d);
    EXPECT_EQ(after.inheritanceTaxAddition, 0);
    EXPECT_EQ(after.cost, 10'000 * k);
    EXPECT_EQ(after.additionText.ja, "相続開始から3年10か月（2027年3月31日）後の譲渡のため相続税額を取得費に加算できません");

    // At most the gain it would leave.
    d.sold = date("2026-06-30");
    const SaleResult capped = sale(amounts(12'000, 10'000, 1'000), d);
    EXPECT_EQ(capped.inheritanceTaxAddition, 1'000 * k);
    EXPECT_EQ(capped.regime(Scenario::LongTerm).gain, 0);
}

struct VacantCase {
    const char* name;
    Thousands revenue;
    const char* inherited;
    const char* sold;
    int heirs;
    Yen deduction;
};

TEST(InheritedHomes, TheVacantHomeDeduction) {
    const VacantCase cases[] = {
        {"revenue at 100,000", 100'000, "2022-05-01", "2025-12-31", 1, 30'000 * k},
        {"revenue above 100,000", yen(100'000'001), "2022-05-01", "2025-12-31", 1, 0},
        {"sold on the third 31 December", 60'000, "2022-05-01", "2025-12-31", 1, 30'000 * k},
        {"sold the day after", 60'000, "2022-05-01", "2026-01-01", 1, 0},
        {"two heirs from 2024", 60'000, "2023-05-01", "2024-06-30", 2, 30'000 * k},
        {"three heirs from 2024", 60'000, "2023-05-01", "2024-06-30", 3, 20'000 * k},
        {"three heirs in 2023", 60'000, "2022-05-01", "2023-12-31", 3, 30'000 * k},
        {"sold on the provision's last day", 60'000, "2026-05-01", "2027-12-31", 1, 30'000 * k},
        {"sold after its end", 60'000, "2026-05-01", "2028-01-01", 1, 0},
    };
    for (const auto& c : cases) {
        const SaleResult r = sale(amounts(c.revenue, 1'000, 0),
                                  {.acquired = date("1975-01-01"), .sold = date(c.sold), .acquiredBy = AcquiredBy::Inheritance,
                                   .inherited = date(c.inherited), .vacantInheritedHome = true, .heirs = c.heirs},
                                  c.name);
        EXPECT_EQ(r.deduction, c.deduction > 0 ? Deduction::VacantHome : Deduction::None) << c.name;
        EXPECT_EQ(r.regime(Scenario::LongTerm).specialDeduction, c.deduction) << c.name;
        EXPECT_FALSE(r.deductionText.en.empty()) << c.name;
        EXPECT_FALSE(r.regime(Scenario::ReducedRate).applies) << c.name;
        EXPECT_EQ(r.regime(Scenario::Replacement).reason,
                  std::string_view(c.sold) > "2027-12-31" ? Reason::ProvisionEnded : Reason::NotLivedIn) << c.name;
        EXPECT_FALSE(r.toConfirm.empty()) << c.name;
    }
    const SaleResult ended = sale(amounts(60'000, 1'000, 0), {.sold = date("2028-01-01"), .inherited = date("2026-05-01"),
                                                              .vacantInheritedHome = true});
    EXPECT_EQ(ended.deductionText, (Message{"適用期限（2027年12月31日）後の譲渡", "sold after the provision ended (2027-12-31)"}));
}

// The 1億円 limit counts the whole price, every heir's part together (措法35条3項; tax answer
// No.3306): two heirs selling halves of 150,000 get no deduction although each part is 75,000.
// Long-term, each heir loses 30,000 x 20.315 %: the household pays 12,189,000 yen more.
TEST(InheritedHomes, TheVacantHomeLimitCountsEveryHeirsPart) {
    const SaleDetails heir{.acquired = date("1975-01-01"), .sold = date("2025-06-30"), .acquiredBy = AcquiredBy::Inheritance,
                           .inherited = date("2023-01-10"), .vacantInheritedHome = true, .heirs = 2};
    const SaleResult alone = sale(amounts(75'000, 1'000, 0), heir, "one heir's 75,000 sold alone");
    ASSERT_EQ(alone.deduction, Deduction::VacantHome);
    const std::vector<Owner> heirs{{{1, 2}, heir}, {{1, 2}, heir}};
    const HouseholdOutcome out = computeHousehold(RuleSetId::Current, amounts(150'000, 2'000, 0), heirs);
    ASSERT_TRUE(std::holds_alternative<HouseholdResult>(out));
    const HouseholdResult& h = std::get<HouseholdResult>(out);
    for (const SaleResult& o : h.owners) {
        EXPECT_EQ(o.deduction, Deduction::None);
        EXPECT_EQ(o.regime(Scenario::LongTerm).specialDeduction, 0);
        EXPECT_EQ(o.deductionText.ja, "譲渡の対価の額（相続人全員の合計）が1億円超のため空き家の特例なし");
    }
    EXPECT_EQ(h.tax[int(Scenario::LongTerm)], 2 * alone.regime(Scenario::LongTerm).tax + 12'189'000);

    const struct {
        const char* name;
        Thousands whole;
        Share share;
        Yen deduction;
    } rows[] = {
        {"half of 150,000", 150'000, {1, 2}, 0},
        {"half of 100,000", 100'000, {1, 2}, 30'000 * k},
        {"a third of 100,000.001", yen(100'000'001), {1, 3}, 0},
    };
    for (const auto& row : rows) {
        SaleDetails his = heir;
        his.share = row.share;
        EXPECT_EQ(sale(amounts(row.whole, 1'000, 0), his, row.name).regime(Scenario::LongTerm).specialDeduction, row.deduction)
            << row.name;
    }
}

// ---- Bad input ----

TEST(SellerDetails, BadInputIsRefusedWithItsField) {
    const std::pair<SaleDetails, const char*> cases[] = {
        {{.sold = date("2026-06-30"), .movedIn = date("2010-01-01"), .movedOut = date("2009-12-31")}, "movedOut"},
        {{.sold = date("2026-06-30"), .movedOut = date("2026-07-01")}, "movedOut"},
        {{.acquired = date("2010-01-01"), .sold = date("2026-06-30"), .movedOut = date("2009-12-31")}, "movedOut"},
        {{.sold = date("2026-06-30"), .claimedIn = 2027}, "claimedIn"},
        {{.sold = date("2026-06-30"), .inheritanceTaxAddition = thousands(100)}, "inheritanceTaxAddition"},
        {{.sold = date("2026-06-30"), .inherited = date("2026-07-01")}, "inherited"},
        {{.sold = date("2026-06-30"), .acquiredBy = AcquiredBy::Gift, .inherited = date("2020-01-01")}, "inherited"},
        {{.sold = date("2026-06-30"), .vacantInheritedHome = true}, "inherited"},
        {{.sold = date("2026-06-30"), .inherited = date("2024-01-01"), .inheritanceTaxAddition = thousands(100),
          .vacantInheritedHome = true}, "vacantHome"},
        {{.sold = date("2026-06-30"), .inherited = date("2024-01-01"), .vacantInheritedHome = true, .heirs = 0}, "heirs"},
        {{.sold = date("2026-06-30"), .inherited = date("2024-01-01"), .inheritanceTaxAddition = thousands(-1)}, "inheritanceTaxAddition"},
        {{.share = Share{0, 1}}, "share"},
        {{.share = Share{2, 1}}, "share"},
    };
    for (const auto& [d, field] : cases) {
        const SaleOutcome out = computeSale(RuleSetId::Current, kHome, testing::asked(d));
        const auto* e = std::get_if<SaleError>(&out);
        ASSERT_NE(e, nullptr) << field;
        EXPECT_EQ(e->field, field) << e->message.en;
        EXPECT_FALSE(e->message.ja.empty()) << field;
    }
    EXPECT_EQ(parseAcquiredBy("gift"), AcquiredBy::Gift);
    EXPECT_EQ(acquiredByKey(AcquiredBy::Inheritance), "inheritance");
    EXPECT_FALSE(parseAcquiredBy("theft").has_value());
}

}  // namespace
}  // namespace quovel
