// SPDX-License-Identifier: GPL-3.0-or-later
// The building's cost from the table of standard construction prices: the table itself, the
// published examples, the cap at the price paid, the 5 % comparison and the refusals.

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "engine/answer_lines.h"
#include "engine/standard_price.h"
#include "sale_fixtures.h"

namespace quovel {
namespace {

using testing::date;
using testing::sale;

// Yen per thousand: prices held in thousands are multiplied by this before they meet results in
// whole yen.
constexpr Yen k = 1000;

using testing::Thousands;
using testing::thousands;
using testing::yen;

// Sets just the revenue and the price; the amounts not named here keep their defaults, so no
// expenses are typed in by these tests.
SaleAmounts paid(Thousands revenue, Thousands price) { return {.revenue = revenue.yen, .acquisitionCost = price.yen}; }

// A floor area as written, in square metres.
Exact area(std::string_view m2) {
    const auto a = parseExact(m2, 2);
    // A text that does not parse fails the test here instead of passing on as a default area. The
    // refusal test relies on this: "nan" and "100.001" have to get through the parser, so that it
    // is computeSale that turns them down.
    EXPECT_TRUE(a.has_value()) << m2;
    return a.value_or(Exact{});
}

// Leaves boughtUsed, buildingCost and share at their defaults, so a test that needs one of them
// sets it on the returned copy.
SaleDetails built(int year, const char* m2, Structure s, const char* acquired, const char* sold) {
    return {.acquired = date(acquired), .sold = date(sold), .structure = s, .buildingBuilt = year, .buildingArea = area(m2)};
}

struct PriceRow {
    const char* source;
    int year;
    PriceColumn column;
    // Empty where the table has no row for the year; an unknown year is an empty result, not a
    // price of 0.
    std::optional<Yen> yenPerM2;
};

TEST(StandardPrice, TheTablesOwnValues) {
    const PriceRow rows[] = {
        {"mf-realty.jp: first row, wood", 1965, PriceColumn::Wood, 16'800},
        {"mf-realty.jp: first row, steel-framed concrete", 1965, PriceColumn::SteelReinforcedConcrete, 45'000},
        {"mf-realty.jp: 1981, concrete", 1981, PriceColumn::ReinforcedConcrete, 138'700},
        {"mf-realty.jp: 1981, steel", 1981, PriceColumn::Steel, 91'700},
        {"31sumai.com: 1982, wood", 1982, PriceColumn::Wood, 101'300},
        {"31sumai.com: 1984, steel-framed concrete", 1984, PriceColumn::SteelReinforcedConcrete, 161'200},
        {"nikkohkanzai.jp: 2018, wood", 2018, PriceColumn::Wood, 168'500},
        {"last row", 2023, PriceColumn::Steel, 281'100},
        {"the year before the table", 1964, PriceColumn::Wood, std::nullopt},
        {"the year after the table", 2024, PriceColumn::Wood, std::nullopt},
    };
    // Comparing the optionals covers both outcomes in one check: a price must match to the yen,
    // and the years 1964 and 2024 on either side of the table must give no value.
    for (const PriceRow& r : rows) EXPECT_EQ(standardUnitPrice(r.year, r.column), r.yenPerM2) << r.source;
    EXPECT_EQ(standardPriceTable().firstYear, 1965);
    EXPECT_EQ(standardPriceTable().lastYear, 2023);

    // The mapping from structure to column is not one to one: mortar shares the wood column, the
    // three steel structures share one column, and brick has none, which computeSale later
    // refuses.
    const std::pair<Structure, std::optional<PriceColumn>> columns[] = {
        {Structure::Wood, PriceColumn::Wood},
        {Structure::Mortar, PriceColumn::Wood},
        {Structure::ReinforcedConcrete, PriceColumn::ReinforcedConcrete},
        {Structure::Brick, std::nullopt},
        {Structure::Steel4, PriceColumn::Steel},
        {Structure::Steel3, PriceColumn::Steel},
        {Structure::Steel, PriceColumn::Steel},
    };
    for (const auto& [s, column] : columns) EXPECT_EQ(priceColumnOf(s), column) << structureKey(s);
}

struct ExampleRow {
    const char* page;
    int year;
    const char* area;
    Yen newCost;  // as the page gives it
    const char* acquired;
    const char* sold;
    int price;  // paid for land and building, thousands
    // Depreciation from the purchase to the sale, in whole yen. The 2018 house: 20,220,000 x 0.9 x
    // 0.031 x 8 = 4,513,104. The two houses from the 1980s stop at 95 % of the cost: 11,308,000 x
    // 0.95 = 10,742,600, as 42 years at that rate would exceed the whole price.
    Yen depreciation;
};

// Worked examples from the stored pages, then depreciated to the sale as a typed cost is.
TEST(StandardPrice, PublishedExamplesToTheYen) {
    const ExampleRow rows[] = {
        {"abc-x.jp «新築当時の建築費が不明の場合»: 1984, wood, 110 m2", 1984, "110", 11'308'000, "1984-06-01", "2026-06-01",
         25'000, 10'742'600},
        {"nikkohkanzai.jp «建物価格の出し方»: 2018, wood, 120 m2", 2018, "120", 20'220'000, "2018-03-01", "2026-03-01", 40'000,
         4'513'104},
        {"cegycoba.com.tr (quoting the table): 1982, wood, 200 m2", 1982, "200", 20'260'000, "1982-06-01", "2026-06-01",
         50'000, 19'247'000},
    };
    for (const ExampleRow& r : rows) {
        // With a revenue of 60,000 thousand the 5 % figure is 3,000,000 yen, well below the cost
        // in these rows, so the standard price decides the method.
        const SaleResult s = sale(paid(60'000, r.price), built(r.year, r.area, Structure::Wood, r.acquired, r.sold));
        // Stops the test when there is no estimate, since the lines below dereference it.
        ASSERT_TRUE(s.estimate) << r.page;
        EXPECT_EQ(s.estimate->newCost, r.newCost) << r.page;
        EXPECT_EQ(s.estimate->building, r.newCost) << r.page;
        // Land is what remains of the price paid once the building is taken out: 25,000,000 -
        // 11,308,000 = 13,692,000 in the first row.
        EXPECT_EQ(s.estimate->land, Yen(r.price) * k - r.newCost) << r.page;
        EXPECT_FALSE(s.estimate->capped) << r.page;
        EXPECT_EQ(s.buildingCost, r.newCost) << r.page;
        EXPECT_EQ(s.depreciation, r.depreciation) << r.page;
        // Only the building loses value, so the cost is the full price less its depreciation:
        // 25,000,000 - 10,742,600 = 14,257,400 in the first row.
        EXPECT_EQ(s.cost, Yen(r.price) * k - r.depreciation) << r.page;
        EXPECT_EQ(s.costMethod, CostMethod::StandardPrice) << r.page;
    }
}

TEST(StandardPrice, BoughtUsedLessTheDepreciationToThePurchase) {
    SaleDetails d = built(1995, "100", Structure::Wood, "2005-04-01", "2025-04-01");
    // This flag makes the estimate subtract the wear between construction and purchase. It is the
    // one difference from the comparison case at the end of the test.
    d.boughtUsed = true;
    const SaleResult s = sale(paid(60'000, 30'000), d);
    ASSERT_TRUE(s.estimate);
    EXPECT_EQ(s.estimate->unitPrice, 158'300);
    EXPECT_EQ(s.estimate->newCost, 15'830'000);
    // Counted from the construction year 1995 to the purchase in 2005; the 20 years of ownership
    // are depreciated separately, on the reduced building value.
    EXPECT_EQ(s.estimate->yearsToPurchase, 10);
    EXPECT_EQ(s.estimate->depreciationToPurchase, 4'416'570);  // 15,830,000 x 0.9 x 0.031 x 10
    EXPECT_EQ(s.estimate->building, 11'413'430);
    // The product is 6,368,693.94, and the fraction of a yen is dropped.
    EXPECT_EQ(s.depreciation, 6'368'693);  // 11,413,430 x 0.9 x 0.031 x 20
    // 30,000,000 paid less 6,368,693. The wear before the purchase moves value from the building
    // to the land and does not itself reduce the cost.
    EXPECT_EQ(s.cost, 23'631'307);
    // Bought new, the same home keeps the whole standard price.
    EXPECT_EQ(sale(paid(60'000, 30'000), built(1995, "100", Structure::Wood, "2005-04-01", "2025-04-01")).estimate->building,
              15'830'000);
}

struct BasisRow {
    const char* name;
    Thousands revenue, price;
    SaleDetails details;
    CostMethod method;
    // The building's share before depreciation, then the cost after it and after the comparison
    // with 5 % of the revenue.
    Yen building, cost;
    bool capped;
};

TEST(StandardPrice, CappedAtThePricePaidAndComparedWithFivePercent) {
    // 2018, wood, 120 m2: 20,220,000 yen new, 8 years to the sale.
    const SaleDetails home = built(2018, "120", Structure::Wood, "2018-03-01", "2026-03-01");
    SaleDetails typed = home;
    // The table's entries stay filled in, so this row shows which of the two sources wins when
    // both are present.
    typed.buildingCost = thousands(10'000);
    SaleDetails half = home;
    half.share = Share{1, 2};
    // The boundary rows sit one yen apart. 5 % of 709,737,920 is 35,486,896, equal to 40,000,000 -
    // 4,513,104, and the tie stays with the standard price; 20 yen more revenue makes it
    // 35,486,897 and the 5 % wins. In the capped row the depreciation falls by a yen along with
    // the price, so the cost is 15,706,896 both times.
    const BasisRow rows[] = {
        {"the estimate equals the price paid", 60'000, 20'220, home, CostMethod::StandardPrice, 20'220'000, 15'706'896, false},
        {"the estimate is a yen above it: the price paid", 60'000, yen(20'219'999), home, CostMethod::StandardPrice, 20'219'999,
         15'706'896, true},
        {"5 % is the price less depreciation: that", yen(709'737'920), 40'000, home, CostMethod::StandardPrice, 20'220'000,
         35'486'896, false},
        {"5 % is a yen more: 5 %", yen(709'737'940), 40'000, home, CostMethod::Deemed, 20'220'000, 35'486'897, false},
        {"a typed building cost comes first", 60'000, 40'000, typed, CostMethod::BuildingCost, 10'000'000, 37'768'000, false},
        {"a co-owner's half", 60'000, 40'000, half, CostMethod::StandardPrice, 10'110'000, 17'743'448, false},
    };
    for (const BasisRow& r : rows) {
        const SaleResult s = sale(paid(r.revenue, r.price), r.details);
        EXPECT_EQ(s.costMethod, r.method) << r.name;
        EXPECT_EQ(s.buildingCost, r.building) << r.name;
        EXPECT_EQ(s.cost, r.cost) << r.name;
        // The estimate is still reported when 5 % wins; just the typed building cost leaves it
        // out.
        EXPECT_EQ(s.estimate.has_value(), r.method != CostMethod::BuildingCost) << r.name;
        if (s.estimate) {
            EXPECT_EQ(s.estimate->capped, r.capped) << r.name;
        }
    }
    EXPECT_EQ(sale(paid(60'000, 40'000)).costMethod, CostMethod::PurchasePrice);
    // 5 % of 60,000,000 is 3,000,000, more than the 1,000,000 paid, so the rule applies without
    // any building details too.
    EXPECT_EQ(sale(paid(60'000, 1'000)).costMethod, CostMethod::Deemed);
}

TEST(StandardPrice, TheLineSaysWhatTheCostRestsOn) {
    const SaleResult s = sale(paid(60'000, 25'000), built(1984, "110", Structure::Wood, "1984-06-01", "2026-06-01"));
    const auto line = estimateLine(s);
    ASSERT_TRUE(line);
    EXPECT_EQ(line->ja,
              "建物の取得費は国税庁「建物の標準的な建築価額表」による見積り: 1984年・木造・木骨モルタル 102,800円/㎡ × 110㎡ = "
              "11,308,000円。建物 11,308,000円、土地は残りの 13,692,000円。契約書等で建物の価額が分かるときはその額が優先します");
    // The estimate is the first of the answer lines, ahead of the others.
    EXPECT_EQ(answerLines(s).front(), *line);

    SaleDetails used = built(1995, "85.5", Structure::ReinforcedConcrete, "2005-04-01", "2025-04-01");
    used.boughtUsed = true;
    // Chosen to bring out every optional part of the sentence: 199,000 x 85.5 = 17,014,500 new
    // against 10,000,000 paid brings the cap, and 5 % of 600,000,000 is 30,000,000, above the
    // price.
    const SaleResult deemed = sale(paid(600'000, 10'000), used);
    const std::string en = estimateLine(deemed)->en;
    for (const char* part : {"1995", "reinforced concrete", "199,000 yen/m2 x 85.5 m2", "bought used", "10 years",
                             "no more than the price paid", "the contract", "5 % of the revenue"})
        EXPECT_NE(en.find(part), std::string::npos) << part << " in " << en;
    // Without building details there is no estimate and so no line.
    EXPECT_FALSE(estimateLine(sale(paid(60'000, 25'000))));
    // The argument is in hundredths of a square metre, and trailing zeros are dropped from the
    // text.
    EXPECT_EQ(areaText(12'050), "120.5");
    EXPECT_EQ(areaText(8'537), "85.37");
    EXPECT_EQ(areaText(20'000), "200");
}

struct RefusalRow {
    const char* name;
    SaleDetails details;
    // The input the error must point at. A missing acquisition date is reported on buildingBuilt,
    // not on the date itself.
    const char* field;
    const char* says;  // in the Japanese message
};

TEST(StandardPrice, RefusesWhatTheTableCannotGive) {
    // Takes the details by value, so a row changes its own copy and the valid base case stays as
    // it was for the next row.
    const auto with = [](SaleDetails d, auto change) {
        change(d);
        return d;
    };
    const SaleDetails ok = built(1995, "100", Structure::Wood, "2005-04-01", "2025-04-01");
    // Where several rules are broken, the row fixes which is reported. 2026 is past the table, the
    // purchase and the sale, and the message must name the sale. The 2024 row brings its own
    // dates, because with the base case's 2005 purchase it would also be built after the purchase.
    const RefusalRow rows[] = {
        {"built before the table", with(ok, [](SaleDetails& d) { d.buildingBuilt = 1964; }), "buildingBuilt", "建築年1964年は建物の標準的な建築価額表（1965年から2023年までの建築）にありません"},
        {"built after the table", built(2024, "100", Structure::Wood, "2025-04-01", "2026-04-01"), "buildingBuilt", "建築年2024年は"},
        {"built after the sale", with(ok, [](SaleDetails& d) { d.buildingBuilt = 2026; }), "buildingBuilt", "譲渡の年より後"},
        {"built after the purchase", with(ok, [](SaleDetails& d) { d.buildingBuilt = 2006; }), "buildingBuilt", "取得の年より後"},
        {"an area of 0", with(ok, [](SaleDetails& d) { d.buildingArea = area("0"); }), "buildingArea", "床面積"},
        {"a negative area", with(ok, [](SaleDetails& d) { d.buildingArea = area("-5"); }), "buildingArea", "床面積"},
        {"an area past 10,000 m2", with(ok, [](SaleDetails& d) { d.buildingArea = area("10000.01"); }), "buildingArea", "10000㎡"},
        {"an absurd area", with(ok, [](SaleDetails& d) { d.buildingArea = area("1" + std::string(300, '0')); }), "buildingArea", "床面積"},
        {"an area that is not a number", with(ok, [](SaleDetails& d) { d.buildingArea = area("nan"); }), "buildingArea", "床面積"},
        {"three decimals of area", with(ok, [](SaleDetails& d) { d.buildingArea = area("100.001"); }), "buildingArea", "小数2桁"},
        {"an area without the year", with(ok, [](SaleDetails& d) { d.buildingBuilt.reset(); }), "buildingBuilt", "建築年"},
        {"a year without the area", with(ok, [](SaleDetails& d) { d.buildingArea.reset(); }), "buildingArea", "床面積"},
        {"no structure", with(ok, [](SaleDetails& d) { d.structure.reset(); }), "structure", "構造"},
        {"brick has no column", with(ok, [](SaleDetails& d) { d.structure = Structure::Brick; }), "structure", "れんが造"},
        {"no acquisition date", with(ok, [](SaleDetails& d) { d.acquired.reset(); }), "buildingBuilt", "取得日"},
    };
    for (const RefusalRow& r : rows) {
        const SaleOutcome out = computeSale(RuleSetId::Current, paid(60'000, 30'000), r.details);
        const auto* e = std::get_if<SaleError>(&out);
        // The pointer is null if the sale was computed after all; stopping here keeps the next
        // lines from reading through it.
        ASSERT_NE(e, nullptr) << r.name;
        EXPECT_EQ(e->field, r.field) << r.name;
        EXPECT_NE(e->message.ja.find(r.says), std::string::npos) << r.name << ": " << e->message.ja;
        EXPECT_FALSE(e->message.en.empty()) << r.name;
    }
    // A typed building cost comes first: the table's entries are then not read.
    SaleDetails typed = with(ok, [](SaleDetails& d) { d.buildingBuilt = 1900; });
    // A construction year of 1900 would be refused if it were read, so a successful result shows
    // that it was skipped.
    typed.buildingCost = thousands(5'000);
    EXPECT_EQ(sale(paid(60'000, 30'000), typed).costMethod, CostMethod::BuildingCost);
}

}  // namespace
}  // namespace quovel
