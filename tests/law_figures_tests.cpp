// SPDX-License-Identifier: GPL-3.0-or-later
// The texts that quote a figure of the law say the figure the rule set holds: under a rule set
// of other figures they say those, so that no text can keep a figure the rules no longer have.
// quovel-calc's manual page states today's rates: they are the rule set's.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <regex>
#include <string>

#include "engine/answer_lines.h"
#include "engine/rule_tables.h"
#include "engine/return_forms.h"
#include "engine/sale_parts.h"
#include "sale_fixtures.h"

namespace quovel {
namespace {

using testing::date;

constexpr Date kFrom = on(2014, 1, 1);
constexpr std::string_view kTest = "a test's rule set";

// Every figure other than today's law's.
constexpr RuleEntry kOther[] = {
    {"cost.deemedShare", dec("0.045"), Unit::Rate, kFrom, kTest},
    {"specialDeduction", dec("20000"), Unit::ThousandYen, kFrom, kTest},
    {"replacement.heldOver", dec("8"), Unit::Years, kFrom, kTest},
    {"replacement.yearsLived", dec("7"), Unit::Years, kFrom, kTest},
    {"replacement.revenueLimit", dec("50000"), Unit::ThousandYen, kFrom, kTest},
    {"reducedRate.heldOver", dec("12"), Unit::Years, kFrom, kTest},
    {"homeSale.movedOutYears", dec("2"), Unit::Years, kFrom, kTest},
    {"inheritance.additionMonths", dec("30"), Unit::Months, kFrom, kTest},
    {"provision.vacantHome", dec("1"), Unit::Period, kFrom, kTest},
    {"vacantHome.deduction", dec("30000"), Unit::ThousandYen, kFrom, kTest},
    {"vacantHome.revenueLimit", dec("200000"), Unit::ThousandYen, kFrom, kTest},
    {"vacantHome.soldWithinYears", dec("4"), Unit::Years, kFrom, kTest},
};
constexpr RuleSet kOtherRules{RuleSetId::Current, "other", "他の税制", "other law", kFrom, kOther};

const Date kSold = on(2026, 6, 30);

// Two entries' values together, at the finer scale.
Decimal sum(const RuleSet& rules, Date day, std::string_view a, std::string_view b) {
    Decimal x = sale::lawValue(rules, a, day), y = sale::lawValue(rules, b, day);
    for (; x.scale < y.scale; ++x.scale) x.units *= 10;
    for (; y.scale < x.scale; ++y.scale) y.units *= 10;
    return {x.units + y.units, x.scale};
}

std::string documentText(std::string_view key, bool english) {
    for (const returns::Document& d : returns::documents(kOtherRules, kSold))
        if (d.key == key) return english ? d.text.en : d.text.ja;
    return "no such document";
}

struct QuotedCase {
    const char* name;
    Message text;
    std::string ja, en;  // each found in the text
};

TEST(LawFigures, TextsQuoteTheRuleSetsFigures) {
    SaleDetails movedOut;
    movedOut.movedOut = date("2023-05-01");  // 2 years: the last day is 2025-12-31
    SaleDetails inherited;
    inherited.acquiredBy = AcquiredBy::Inheritance;
    inherited.inherited = date("2021-03-01");  // 30 months: 2023-09-01; 4 years: 2025-12-31
    const auto block = sale::homeSaleBlock(kOtherRules, movedOut, kSold);
    ASSERT_TRUE(block);
    SaleDetails claimed;
    claimed.claimedIn = 2025;
    const auto earlier = sale::claimedBlock(kOtherRules, claimed, Provision::Replacement, kSold);
    ASSERT_TRUE(earlier);
    SaleResult loss;
    loss.loss.emplace();
    loss.loss->amount = 5'000'000;
    loss.loss->provision = LossProvision::ReplacementHome;
    loss.loss->carryYears = 4;
    const QuotedCase cases[] = {
        {"a loss carried forward: its years", *lossLine(loss), "翌年以後4年間繰越し", "carried forward four years"},
        {"moved out: the years to the last 31 December", block->text, "住まなくなった日から2年を経過する日の属する年の12月31日",
         "the second 31 December after moving out"},
        {"an earlier special deduction: its amount", earlier->text, "2025年に2,000万円の特別控除（措法35条）を適用",
         "the 20 million yen special deduction (35) was used in 2025"},
        {"inheritance tax addition: its months",
         sale::inheritanceAddition(kOtherRules, inherited, 1'000'000, 5'000'000, kSold).refused, "相続開始から2年6か月（",
         "more than 2 years and 6 months after"},
        {"vacant home: the years to the last 31 December", sale::vacantHomeDeduction(kOtherRules, inherited, 10'000'000, kSold).text,
         "相続開始から4年を経過する日の属する年の12月31日", "the fourth 31 December after the inheritance"},
        {"deemed cost: its share", returns::costBasisText(CostBasis::Deemed, kOtherRules, kSold), "譲渡価額の4.5%（",
         "4.5 % of the revenue"},
        {"replacement's contract: the revenue limit", {documentText("saleContract", false), documentText("saleContract", true)},
         "譲渡対価が5,000万円以下", "at most 50 million yen"},
        {"vacant home's contract: the revenue limit", {documentText("vacantHomeContract", false), documentText("vacantHomeContract", true)},
         "譲渡対価が2億円以下", "at most 200 million yen"},
        {"reduced rate's registration: the years held", {documentText("registration", false), documentText("registration", true)},
         "所有期間12年超", "over 12 years held"},
        {"replacement's registration: the years held", {documentText("soldRegistration", false), documentText("soldRegistration", true)},
         "所有期間8年超", "over 8 years held"},
        {"replacement: the years lived", {documentText("yearsLived", false), documentText("yearsLived", true)}, "居住期間7年以上",
         "showing 7 years lived"},
    };
    for (const QuotedCase& c : cases) {
        EXPECT_NE(c.text.ja.find(c.ja), std::string::npos) << c.name << ": " << c.text.ja;
        EXPECT_NE(c.text.en.find(c.en), std::string::npos) << c.name << ": " << c.text.en;
    }
}

TEST(LawFigures, FiguresAreWrittenAsTheLawWritesThem) {
    const RuleEntry rates[] = {
        {"a", dec("0.05"), Unit::Rate, kFrom, kTest},  {"b", dec("0.021"), Unit::Rate, kFrom, kTest},
        {"c", dec("0.10"), Unit::Rate, kFrom, kTest},  {"d", dec("1"), Unit::Rate, kFrom, kTest},
        {"e", dec("0.0035"), Unit::Rate, kFrom, kTest},
    };
    const RuleSet rules{RuleSetId::Current, "rates", "", "", kFrom, rates};
    const std::pair<const char*, const char*> percents[] = {{"a", "5"}, {"b", "2.1"}, {"c", "10"}, {"d", "100"}, {"e", "0.35"}};
    for (const auto& [name, percent] : percents) {
        EXPECT_EQ(sale::lawPercent(rules, name, kSold).ja, std::string(percent) + "%") << name;
        EXPECT_EQ(sale::lawPercent(rules, name, kSold).en, std::string(percent) + " %") << name;
    }
    EXPECT_EQ(sale::yearsAndMonths(46).ja, "3年10か月");
    EXPECT_EQ(sale::yearsAndMonths(46).en, "3 years and 10 months");
    EXPECT_EQ(sale::yearsAndMonths(36).ja, "3年");
    const std::pair<int, const char*> ordinals[] = {{1, "first"}, {3, "third"}, {10, "tenth"}, {11, "11th"},
                                                    {21, "21st"}, {22, "22nd"}, {23, "23rd"}, {112, "112th"}};
    for (const auto& [n, word] : ordinals) EXPECT_EQ(sale::ordinalWord(n), word) << n;
    EXPECT_EQ(sale::numberWord(3), "three");
    EXPECT_EQ(sale::numberWord(12), "12");
}

// ---- The manual page ----

// The page's text as a reader sees it: roff's escapes and line breaks gone.
std::string pageText(const char* path) {
    std::ifstream in(path);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    text = std::regex_replace(text, std::regex(R"(\\-)"), "-");
    text = std::regex_replace(text, std::regex(R"(\n\.[A-Z]+ ?)"), " ");
    return std::regex_replace(text, std::regex(R"(\s+)"), " ");
}

// Percent of one entry, or of two together, as the page writes it ("9 %").
std::string percent(const RuleSet& rules, Date day, std::string_view a, std::string_view b = {}) {
    const RuleEntry rate[] = {{"sum", b.empty() ? sale::lawValue(rules, a, day) : sum(rules, day, a, b), Unit::Rate, kFrom, kTest}};
    return sale::lawPercent(RuleSet{RuleSetId::Current, "sum", "", "", kFrom, rate}, "sum", day).en;
}
std::string thousands(const RuleSet& rules, Date day, std::string_view name) {
    return yenText(sale::lawWhole(rules, name, day));
}

TEST(LawFigures, ManualPageRatesAreTheRuleSetsRates) {
    const std::string page = pageText(QUOVEL_MAN_DIR "/quovel-calc.1");
    ASSERT_FALSE(page.empty());
    const RuleSet& law = ruleSet(RuleSetId::Current);
    const Date first = law.firstSale, city = on(2017, 1, 1);
    const auto r = [&](std::string_view a, std::string_view b = {}) { return percent(law, first, a, b); };
    const auto c = [&](std::string_view a) { return percent(law, city, a); };
    const std::string rules = "the special deduction of " + thousands(law, first, "specialDeduction") + ", separate taxation at " +
                              r("shortTerm.incomeTax") + " + " + r("shortTerm.prefectureTax", "shortTerm.cityTax") + " (short-term) and " +
                              r("longTerm.incomeTax") + " + " + r("longTerm.prefectureTax", "longTerm.cityTax") + " (long-term), " +
                              r("reducedRate.lower.incomeTax") + " + " + r("reducedRate.lower.prefectureTax", "reducedRate.lower.cityTax") +
                              " up to " + thousands(law, first, "reducedRate.threshold") +
                              " of taxable gain (the reduced rate), the replacement provision up to a revenue of " +
                              thousands(law, first, "replacement.revenueLimit") + ", the " + r("surtax.reconstruction") +
                              " surtax on the income tax, the cost at least " + r("cost.deemedShare") + " of the revenue";
    EXPECT_NE(page.find(rules), std::string::npos) << "--rules current should say: " << rules;
    const std::string designated =
        "split " + c("designatedCity.shortTerm.prefectureTax") + " + " + c("designatedCity.shortTerm.cityTax") + " short-term, " +
        c("designatedCity.longTerm.prefectureTax") + " + " + c("designatedCity.longTerm.cityTax") + " long-term and " +
        c("designatedCity.reducedRate.lower.prefectureTax") + " + " + c("designatedCity.reducedRate.lower.cityTax") +
        " at the reduced rate (up to " + thousands(law, city, "reducedRate.threshold") + "; then " +
        c("designatedCity.reducedRate.upper.prefectureTax") + " + " + c("designatedCity.reducedRate.upper.cityTax") +
        ") for sales from " + std::to_string(int(law.find("designatedCity.shortTerm.cityTax", city)->appliesFrom.year()));
    EXPECT_NE(page.find(designated), std::string::npos) << "--designated-city should say: " << designated;
}

}  // namespace
}  // namespace quovel
