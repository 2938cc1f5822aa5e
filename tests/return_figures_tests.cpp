// SPDX-License-Identifier: GPL-3.0-or-later
// The figures for the return: the worked examples line by line on the statement and the
// schedule, the section and provisions per regime, the checklist, and the refusals.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/answer_lines.h"
#include "engine/comparison_table.h"
#include "engine/return_figures.h"
#include "example_case.h"
#include "fixtures.h"
#include "sale_fixtures.h"

namespace quovel {
namespace {

using testing::Thousands;
using testing::thousands;

SaleResult sale(Thousands revenue, Thousands cost, Thousands expenses, Thousands replacement = 0, const SaleDetails& d = {}) {
    const SaleOutcome o =
        computeSale(RuleSetId::Current, {0, revenue.yen, cost.yen, expenses.yen, replacement.yen}, testing::asked(d));
    EXPECT_TRUE(std::holds_alternative<SaleResult>(o));
    return std::get<SaleResult>(o);
}

ReturnFigures figures(const SaleResult& s, std::optional<Scenario> regime = {}) {
    auto f = returnFigures(s, regime);
    if (const auto* refused = std::get_if<Message>(&f)) ADD_FAILURE() << refused->en;
    return std::get<ReturnFigures>(f);
}

struct Expected {
    std::string_view key;
    Yen yen;
};

void expectLines(const ReturnPart& part, const std::vector<Expected>& expected, const char* name) {
    for (const Expected& e : expected) {
        const ReturnLine* l = part.line(e.key);
        ASSERT_NE(l, nullptr) << name << ": " << part.key << "." << e.key;
        ASSERT_TRUE(l->yen.has_value()) << name << ": " << e.key;
        EXPECT_EQ(*l->yen, e.yen) << name << ": " << part.key << "." << e.key;
    }
}

std::string textOf(const ReturnPart& part, std::string_view key) {
    const ReturnLine* l = part.line(key);
    return l ? l->text.ja : "<none>";
}

constexpr Yen k = 1000;

Date on(const char* iso) { return *parseIsoDate(iso); }

TEST(ReturnFigures, WorkedExamplesLineByLine) {
    struct Case {
        const char* name;
        SaleResult sale;
        Scenario regime;
        ReturnSection section;
        std::string provisions;
        std::vector<Expected> statement, schedule;
    };
    const Case cases[] = {
        {"reduced rate R 70,000: taxable 34,000, tax 4,831,400", sale(70'000, 0, 2'500), Scenario::ReducedRate,
         ReturnSection::LongTermReduced, "措法31条の3、措法35条1項",
         {{"revenue", 70'000 * k}, {"cost", 3'500 * k}, {"expenses", 2'500 * k}, {"gain", 64'000 * k},
          {"specialDeduction", 30'000 * k}, {"taxableGain", 34'000 * k}},
         {{"scheduleRevenue", 70'000 * k}, {"scheduleIncome", 34'000 * k}, {"necessaryExpenses", 6'000 * k},
          {"difference", 64'000 * k}, {"scheduleDeduction", 30'000 * k}, {"taxableAmount", 34'000 * k},
          {"incomeTax", 3'400'000}, {"reconstructionSurtax", 71'400}, {"incomeTaxWithSurtax", 3'471'400},
          {"prefectureTax", 544'000}, {"cityTax", 816'000}, {"residentTax", 1'360'000}, {"tax", 4'831'400}}},
        {"replacement R 100,000, P 70,000: revenue part 30,000, cost part 4,500, gain 25,500",
         sale(100'000, 10'000, 5'000, 70'000), Scenario::Replacement, ReturnSection::LongTermGeneral, "措法36条の2",
         {{"revenue", 100'000 * k}, {"cost", 10'000 * k}, {"expenses", 5'000 * k}, {"replacementPrice", 70'000 * k},
          {"revenuePart", 30'000 * k}, {"costPart", 4'500 * k}, {"replacementGain", 25'500 * k},
          {"deferredGain", 59'500 * k}, {"carriedCost", 10'500 * k}},
         {{"scheduleRevenue", 30'000 * k}, {"scheduleIncome", 25'500 * k}, {"necessaryExpenses", 4'500 * k},
          {"difference", 25'500 * k}, {"scheduleDeduction", 0}, {"taxableAmount", 25'500 * k},
          {"incomeTax", 3'825'000}, {"reconstructionSurtax", 80'325}, {"incomeTaxWithSurtax", 3'905'300},
          {"residentTax", 1'275'000}, {"tax", 5'180'300}}},
        {"long-term R 145,000, A 100,000: income 10,000", sale(145'000, 100'000, 5'000), Scenario::LongTerm,
         ReturnSection::LongTermGeneral, "措法35条1項",
         {{"purchasePrice", 100'000 * k}, {"depreciation", 0}, {"cost", 100'000 * k}, {"gain", 40'000 * k},
          {"taxableGain", 10'000 * k}},
         {{"scheduleRevenue", 145'000 * k}, {"scheduleIncome", 10'000 * k}, {"taxableAmount", 10'000 * k},
          {"incomeTax", 1'500'000}, {"reconstructionSurtax", 31'500}, {"incomeTaxWithSurtax", 1'531'500}}},
        {"short-term, gain below the deduction: no tax, the deduction limited to the gain",
         sale(40'000, 20'000, 0), Scenario::ShortTerm, ReturnSection::ShortTermGeneral, "措法35条1項",
         {{"gain", 20'000 * k}, {"specialDeduction", 20'000 * k}, {"taxableGain", 0}},
         {{"scheduleIncome", 0}, {"taxableAmount", 0}, {"tax", 0}}},
        {"a loss quotes no provision", sale(40'000, 50'000, 1'000), Scenario::LongTerm, ReturnSection::LongTermGeneral,
         "", {{"gain", -11'000 * k}, {"specialDeduction", 0}, {"taxableGain", -11'000 * k}},
         {{"scheduleIncome", -11'000 * k}, {"difference", -11'000 * k}, {"tax", 0}}},
    };
    for (const Case& c : cases) {
        const ReturnFigures f = figures(c.sale, c.regime);
        EXPECT_EQ(f.section, c.section) << c.name;
        EXPECT_EQ(provisionsText(f), c.provisions) << c.name;
        EXPECT_EQ(textOf(f.schedule, "provisions"), c.provisions) << c.name;
        expectLines(f.statement, c.statement, c.name);
        expectLines(f.schedule, c.schedule, c.name);
        // The schedule's lines add up as the form's do.
        const auto yen = [&](std::string_view key) { return *f.schedule.line(key)->yen; };
        EXPECT_EQ(yen("difference"), yen("scheduleRevenue") - yen("necessaryExpenses")) << c.name;
        EXPECT_EQ(yen("scheduleIncome"), yen("difference") - yen("scheduleDeduction")) << c.name;
        EXPECT_EQ(yen("tax"), yen("incomeTaxWithSurtax") + yen("residentTax")) << c.name;
    }
}

TEST(ReturnFigures, SectionNamesAndTheCostBasis) {
    const ReturnFigures reduced = figures(sale(70'000, 0, 2'500), Scenario::ReducedRate);
    EXPECT_EQ(textOf(reduced.schedule, "section"), "長期譲渡 軽課分");
    EXPECT_EQ(reduced.costBasis, CostBasis::Deemed);
    EXPECT_EQ(reduced.statement.line("purchasePrice"), nullptr);  // the deemed cost has no purchase price
    EXPECT_NE(textOf(reduced.statement, "costBasis").find("5%"), std::string::npos);
    EXPECT_EQ(reduced.statement.line("specialDeduction")->text.ja, "措法35条1項");
    EXPECT_EQ(textOf(figures(sale(100'000, 50'000, 0), Scenario::ShortTerm).schedule, "section"), "短期譲渡 一般分");

    // Depreciation moves the basis: the purchase price less it, unless 5 % is more.
    const SaleResult built = sale(70'000, 40'000, 0, 0,
                                  {.acquired = on("2006-01-01"), .sold = on("2026-06-30"), .buildingCost = thousands(20'000),
                                   .structure = Structure::Wood});
    const ReturnFigures f = figures(built, Scenario::ReducedRate);
    EXPECT_EQ(f.costBasis, CostBasis::PurchasePrice);
    expectLines(f.statement, {{"purchasePrice", 40'000 * k}, {"depreciation", built.depreciation},
                              {"cost", 40'000 * k - built.depreciation}}, "depreciated");
    EXPECT_GT(built.depreciation, 0);
    // 特定分 is named as not modelled, and the worksheet says it is not the form.
    bool named = false;
    for (const Message& n : f.schedule.notes) named = named || n.ja.find("特定分") != std::string::npos;
    EXPECT_TRUE(named);
    EXPECT_NE(f.notForm.ja.find("申告書や内訳書そのものではなく"), std::string::npos);
}

// abc-x.jp: built 1984, wood, 110 m2 at 102,800 yen = 11,308,000 of a price of 25,000,000.
TEST(ReturnFigures, TheStandardPriceSplitsThePurchasePrice) {
    const SaleDetails home{.acquired = on("1984-06-01"), .sold = on("2026-06-01"), .structure = Structure::Wood,
                           .buildingBuilt = 1984, .buildingArea = Exact{11'000}};
    const ReturnFigures f = figures(sale(60'000, 25'000, 0, 0, home), Scenario::ReducedRate);
    EXPECT_EQ(f.costBasis, CostBasis::PurchasePrice);
    expectLines(f.statement, {{"purchasePrice", 25'000 * k}, {"landPart", 13'692'000}, {"buildingPart", 11'308'000},
                              {"depreciation", 10'742'600}, {"cost", 14'257'400}}, "standard price");
    EXPECT_EQ(textOf(f.statement, "costBasis"),
              "購入・建築代金から償却費相当額を引いた額（建物は建物の標準的な建築価額表の1984年・110㎡による見積り）");
    ASSERT_FALSE(f.statement.notes.empty());
    EXPECT_NE(f.statement.notes.front().ja.find("建物の標準的な建築価額表」による見積り: 1984年・木造・木骨モルタル 102,800円/㎡ × 110㎡"),
              std::string::npos)
        << f.statement.notes.front().ja;
    // Where 5 % is more, the note still says what the building was taken at, and why it is not used.
    const ReturnFigures deemed = figures(sale(600'000, 25'000, 0, 0, home), Scenario::ReducedRate);
    EXPECT_EQ(deemed.costBasis, CostBasis::Deemed);
    EXPECT_EQ(deemed.statement.line("buildingPart"), nullptr);
    ASSERT_FALSE(deemed.statement.notes.empty());
    EXPECT_NE(deemed.statement.notes.front().ja.find("概算取得費（譲渡収入の5%）の方が大きい"), std::string::npos);
}

TEST(ReturnFigures, ADesignatedCitysSplitIsSaid) {
    const ReturnFigures f = figures(sale(70'000, 0, 2'500, 0, {.designatedCity = true}), Scenario::ReducedRate);
    expectLines(f.schedule, {{"prefectureTax", 272'000}, {"cityTax", 1'088'000}, {"residentTax", 1'360'000}}, "designated");
    EXPECT_NE(f.schedule.notes.back().ja.find("政令指定都市"), std::string::npos);
}

TEST(ReturnFigures, TheDefenceSurtaxFrom2027) {
    const auto lines = [](const char* sold) {
        return figures(sale(50'000, 0, 1'500, 0, {.sold = on(sold)}), Scenario::ReducedRate).schedule;
    };
    const ReturnPart in2026 = lines("2026-12-31");
    const ReturnPart in2027 = lines("2027-01-01");
    EXPECT_EQ(in2026.line("defenceSurtax"), nullptr);
    expectLines(in2026, {{"incomeTax", 1'600'000}, {"reconstructionSurtax", 33'600}}, "2026");
    expectLines(in2027, {{"incomeTax", 1'600'000}, {"reconstructionSurtax", 17'600}, {"defenceSurtax", 16'000},
                         {"incomeTaxWithSurtax", 1'633'600}}, "2027");
    // The sum's line names both surtaxes from 2027, and says the year's form is not published.
    EXPECT_EQ(in2026.line("incomeTaxWithSurtax")->label.ja, "所得税及び復興特別所得税（100円未満切捨て）");
    EXPECT_EQ(in2027.line("incomeTaxWithSurtax")->label.ja, "所得税、復興特別所得税及び防衛特別所得税（100円未満切捨て）");
    const auto notes = [](const ReturnPart& p) {
        std::string all;
        for (const Message& n : p.notes) all += n.ja;
        return all;
    };
    EXPECT_EQ(notes(in2026).find("2027年分の申告書の様式は公表されていません"), std::string::npos);
    EXPECT_NE(notes(in2027).find("2027年分の申告書の様式は公表されていません"), std::string::npos);
    EXPECT_NE(notes(in2027).find("令和8年度税制改正大綱"), std::string::npos);
}

// The defence surtax and the provisions' extension to 2027 rest on the FY2026 reform outline:
// a line says so wherever the figures use them, and only there.
TEST(ReturnFigures, WhatRestsOnTheReformOutlineIsSaid) {
    const SaleDetails held{.acquired = on("2000-01-01"), .movedIn = on("2000-01-01")};
    const auto line = [&](const char* sold, Thousands replacement, const char* name) {
        SaleDetails d = held;
        d.sold = on(sold);
        const auto l = outlineLine(sale(80'000, 10'000, 2'000, replacement, d));
        return l ? l->ja : std::string(name) + ": none";
    };
    const std::string outline = "は令和8年度税制改正大綱（2025年12月19日）によるもので、成立した法律はまだ確認していません";
    EXPECT_EQ(line("2025-12-31", 60'000, "2025, replacement"), "2025, replacement: none");
    EXPECT_EQ(line("2026-01-01", 60'000, "2026, replacement"), "買換えの特例の2027年末までの延長" + outline);
    EXPECT_EQ(line("2026-06-30", 0, "2026, no replacement"), "2026, no replacement: none");
    EXPECT_EQ(line("2027-01-01", 0, "2027"), "防衛特別所得税" + outline);
    EXPECT_EQ(line("2027-06-30", 60'000, "2027, replacement"), "防衛特別所得税、買換えの特例の2027年末までの延長" + outline);
    // A loss under 41の5の2 in 2026.
    SaleDetails loss = held;
    loss.sold = on("2026-06-30");
    loss.loss.loanBalance = thousands(50'000);
    EXPECT_EQ(outlineLine(sale(30'000, 60'000, 0, 0, loss))->ja, "措法41条の5の2の2027年末までの延長" + outline);
    // Under the lines of every view.
    const SaleResult in2027 = sale(80'000, 10'000, 2'000, 0, {.sold = on("2027-01-01")});
    const std::vector<Message> all = answerLines(in2027);
    EXPECT_NE(std::find(all.begin(), all.end(), *outlineLine(in2027)), all.end());
}

TEST(ReturnFigures, ChecklistPerProvision) {
    const auto keys = [](const ReturnFigures& f) {
        std::vector<std::string_view> out;
        for (const ReturnLine& l : f.checklist.lines) out.push_back(l.key);
        return out;
    };
    using Keys = std::vector<std::string_view>;
    const SaleResult small = sale(70'000, 0, 2'500);
    EXPECT_EQ(keys(figures(small, Scenario::ReducedRate)), (Keys{"statementForm", "contracts", "residenceRecord", "registration"}));
    EXPECT_EQ(keys(figures(small, Scenario::LongTerm)), (Keys{"statementForm", "contracts", "residenceRecord"}));
    EXPECT_EQ(keys(figures(sale(100'000, 10'000, 5'000, 70'000), Scenario::Replacement)),
              (Keys{"statementForm", "contracts", "soldRegistration", "saleContract", "yearsLived", "replacementDocuments"}));
    EXPECT_EQ(keys(figures(sale(40'000, 50'000, 1'000), Scenario::LongTerm)), (Keys{"statementForm", "contracts"}));
    const ReturnFigures f = figures(small, Scenario::ReducedRate);
    EXPECT_EQ(f.checklist.line("contracts")->keep, Keep::Keep);
    EXPECT_EQ(f.checklist.line("registration")->keep, Keep::Attach);
    EXPECT_EQ(f.checklist.line("registration")->provision, "措法31条の3");
    EXPECT_FALSE(f.checklist.source.empty());
}

// The seller's situation reaches the return: an heir's inheritance tax added to the cost
// (措法39条), the vacant home's deduction (措法35条3項), a co-owner's share.
TEST(ReturnFigures, InheritedHomesAndCoOwners) {
    const SaleResult inherited =
        sale(50'000, 10'000, 1'000, 0, {.acquired = on("1990-01-01"), .sold = on("2027-03-31"),
                                        .acquiredBy = AcquiredBy::Inheritance, .inherited = on("2023-05-31"),
                                        .inheritanceTaxAddition = thousands(5'000)});
    const ReturnFigures f = figures(inherited, Scenario::ReducedRate);
    EXPECT_EQ(f.costBasis, CostBasis::PurchasePrice);  // the addition does not make the cost deemed
    expectLines(f.statement, {{"purchasePrice", 10'000 * k}, {"inheritanceTaxAddition", 5'000 * k}, {"cost", 15'000 * k},
                              {"gain", 34'000 * k}, {"specialDeduction", 30'000 * k}, {"taxableGain", 4'000 * k}},
                "inherited");
    EXPECT_EQ(provisionsText(f), "措法31条の3、措法35条1項、措法39条");
    EXPECT_NE(f.checklist.line("inheritanceTaxStatement"), nullptr);

    const SaleResult vacant =
        sale(60'000, 1'000, 0, 0, {.acquired = on("1975-01-01"), .sold = on("2025-12-31"),
                                   .acquiredBy = AcquiredBy::Inheritance, .inherited = on("2022-05-01"),
                                   .vacantInheritedHome = true});
    const ReturnFigures v = figures(vacant);
    EXPECT_EQ(v.regime, Scenario::LongTerm);
    EXPECT_EQ(provisionsText(v), "措法35条3項");
    EXPECT_EQ(v.statement.line("specialDeduction")->text.ja, "措法35条3項");
    for (const char* key : {"vacantHomeCertificate", "vacantHomeBuilding", "vacantHomeContract"})
        EXPECT_NE(v.checklist.line(key), nullptr) << key;
    EXPECT_EQ(v.checklist.line("residenceRecord"), nullptr);
    // When to file, then what the program cannot check.
    ASSERT_EQ(v.checklist.notes.size(), vacant.toConfirm.size() + 1);
    EXPECT_EQ(v.checklist.notes.front(), filingLine(vacant));
    EXPECT_NE(v.checklist.notes.front().ja.find("2026年3月16日"), std::string::npos) << v.checklist.notes.front().ja;
    EXPECT_TRUE(std::equal(vacant.toConfirm.begin(), vacant.toConfirm.end(), v.checklist.notes.begin() + 1));

    // Half of the reduced-rate example: the owner's own deduction leaves 2,000 taxable.
    const ReturnFigures half = figures(sale(70'000, 0, 2'500, 0, {.share = Share{1, 2}}), Scenario::ReducedRate);
    EXPECT_EQ(half.owner, (Message{"持分 1/2", "share 1/2"}));
    expectLines(half.schedule, {{"scheduleRevenue", 35'000 * k}, {"difference", 32'000 * k},
                                {"scheduleDeduction", 30'000 * k}, {"taxableAmount", 2'000 * k}}, "half");
}

TEST(ReturnFigures, BestByDefaultAndRefusals) {
    // Without dates the reduced rate is the lowest, and the figures say the holding was not checked.
    const ReturnFigures undated = figures(sale(70'000, 0, 2'500));
    EXPECT_EQ(undated.regime, Scenario::ReducedRate);
    ASSERT_EQ(undated.unchecked.size(), 1u);
    EXPECT_NE(returnTableText(undated).find(undated.unchecked.front().ja), std::string::npos);
    EXPECT_TRUE(figures(sale(70'000, 0, 2'500, 0, {.acquired = on("2010-01-01"), .sold = on("2026-06-30"),
                                                    .movedIn = on("2010-01-01")})).unchecked.empty());
    // Held 5 years: only the short-term rate applies, and it is the one chosen.
    const SaleResult young = sale(70'000, 0, 2'500, 0, {.acquired = on("2021-01-01"), .sold = on("2026-06-30")});
    EXPECT_EQ(figures(young).regime, Scenario::ShortTerm);
    const auto refused = returnFigures(young, Scenario::ReducedRate);
    ASSERT_TRUE(std::holds_alternative<Message>(refused));
    EXPECT_EQ(std::get<Message>(refused).ja, "軽減税率は適用できません: 1月1日現在の所有期間が10年以下");
    EXPECT_EQ(std::get<Message>(refused).en, "reduced rate does not apply: held 10 years or less at 1 January");
}

TEST(ReturnFigures, TableAndTsvCarryEveryFigure) {
    ReturnFigures f = figures(sale(70'000, 0, 2'500), Scenario::ReducedRate);
    f.owner = {"共有者1（持分1/2）", "owner 1 (share 1/2)"};
    const std::string table = returnTableText(f);
    const std::string tsv = returnTsv(f);
    const std::string english = returnTableText(f, &Message::en);
    for (const ReturnPart* p : {&f.statement, &f.schedule}) {
        for (const ReturnLine& l : p->lines) {
            if (!l.yen) continue;
            EXPECT_NE(table.find(yenText(*l.yen)), std::string::npos) << l.key;
            EXPECT_NE(tsv.find('\t' + std::to_string(*l.yen)), std::string::npos) << l.key;
        }
    }
    EXPECT_NE(table.find("共有者1（持分1/2）"), std::string::npos);
    EXPECT_NE(table.find("4,831,400"), std::string::npos);
    EXPECT_NE(tsv.find("申告書第三表\t課税される所得金額（1,000円未満切捨て）\t34000000\n"), std::string::npos) << tsv;
    EXPECT_NE(tsv.find("\t特例適用条文\t措法31条の3、措法35条1項\n"), std::string::npos) << tsv;
    // English keeps the printed names, so that the box can be found on the form.
    EXPECT_NE(english.find("課税される所得金額（1,000円未満切捨て） (taxable amount)"), std::string::npos);
    EXPECT_NE(english.find("owner 1 (share 1/2)"), std::string::npos);
    for (const std::string* text : {&table, &tsv, &english}) {
        EXPECT_EQ(text->back(), '\n');
        for (std::size_t at = 0; (at = text->find('\n', at)) != std::string::npos; ++at)
            EXPECT_NE(text->substr(at, 2), "\n\n\n") << "no runs of blank lines";
    }
}

}  // namespace
}  // namespace quovel
