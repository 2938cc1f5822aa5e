// SPDX-License-Identifier: GPL-3.0-or-later
// The comparison table: figures with separators, eligibility in words, the best choice, the
// basis line and the tab-separated text a spreadsheet takes.

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <utility>

#include "engine/comparison_table.h"
#include "fixtures.h"
#include "sale_fixtures.h"

namespace quovel {
namespace {

constexpr Yen k = 1000;  // yen per thousand

Date date(const char* iso) { return parseIsoDate(iso).value(); }

struct Case {
    SaleResult today;
    ScenarioValues original;
};

// The worked example: revenue 70,000, cost 0, expenses 2,500 (thousands of yen).
Case example(const SaleDetails& details = {}) {
    const Preconditions texts = testing::texts({"5000", "70000", "0", "2500", "0"});
    return {std::get<SaleResult>(computeSale(RuleSetId::Current, amountsOf(texts), testing::asked(details))), computeScenarios(texts)};
}

ComparisonTable tableOf(const Case& c) { return comparisonTable(c.today, c.original); }

TEST(YenText, GroupsThousands) {
    const std::pair<Yen, const char*> cases[] = {
        {0, "0"},
        {999, "999"},
        {1000, "1,000"},
        {4'831'400, "4,831,400"},
        {-999, "-999"},
        {-1000, "-1,000"},
        {1'234'567'890'123, "1,234,567,890,123"},
        {std::numeric_limits<Yen>::min(), "-9,223,372,036,854,775,808"},
    };
    for (const auto& [yen, text] : cases) EXPECT_EQ(yenText(yen), text) << yen;
}

TEST(ComparisonTable, WorkedExampleBesideTheOriginalRules) {
    const ComparisonTable t = tableOf(example());
    EXPECT_EQ(t.at(ComparisonRow::Tax, Scenario::ReducedRate).yen, 4'831'400);
    EXPECT_EQ(cellText(t.at(ComparisonRow::Tax, Scenario::ReducedRate)), "4,831,400");
    EXPECT_EQ(t.at(ComparisonRow::OriginalTax, Scenario::ReducedRate).yen, 4'760'000);
    EXPECT_EQ(cellText(t.at(ComparisonRow::Applies, Scenario::Replacement)), "適用なし: 買換資産がない");
    EXPECT_EQ(t.best, Scenario::ReducedRate);
    // No acquisition date: the line says that the holding period was not checked.
    EXPECT_EQ(bestLine(t).ja, "10年超の軽減税率が最も有利: 税額 4,831,400円（取得日が未入力のため所有期間は未確認）");
    EXPECT_EQ(bestLine(t).en,
              "reduced rate (over 10 years) is the best choice: tax 4,831,400 yen (holding period not checked: no "
              "acquisition date)");

    // Every figure is the engine's, and the original's total is its thousands in whole yen.
    const Case c = example();
    for (int s = 0; s < kScenarioCount; ++s) {
        const RegimeResult& r = c.today.regimes[s];
        const auto at = [&](ComparisonRow row) { return t.at(row, Scenario(s)).yen; };
        EXPECT_EQ(at(ComparisonRow::Gain), r.gain);
        EXPECT_EQ(at(ComparisonRow::SpecialDeduction), r.specialDeduction);
        EXPECT_EQ(at(ComparisonRow::TaxableGain), r.taxableGain);
        EXPECT_EQ(at(ComparisonRow::IncomeTax), r.incomeTaxWithSurtax);
        EXPECT_EQ(at(ComparisonRow::ResidentTax), r.residentTax);
        EXPECT_EQ(at(ComparisonRow::Tax), r.tax);
        EXPECT_EQ(at(ComparisonRow::NetProceeds), r.netProceeds);
        EXPECT_EQ(at(ComparisonRow::OriginalTax), Yen(c.original.at(Scenario(s), ResultRow::Tax) * 1000 + 0.5));
        EXPECT_FALSE(t.at(ComparisonRow::Applies, Scenario(s)).yen.has_value());
    }
}

TEST(ComparisonTable, DatesThatLeaveOnlyTheShortTermSayWhyNotTheOthers) {
    const ComparisonTable t = tableOf(example({.acquired = date("2023-05-01"), .sold = date("2026-06-30")}));
    const std::pair<Scenario, const char*> cases[] = {
        {Scenario::ShortTerm, "適用"},
        {Scenario::LongTerm, "適用なし: 1月1日現在の所有期間が5年以下（短期譲渡）"},
        {Scenario::ReducedRate, "適用なし: 1月1日現在の所有期間が10年以下"},
        {Scenario::Replacement, "適用なし: 買換資産がない"},
    };
    for (const auto& [s, text] : cases) {
        EXPECT_EQ(cellText(t.at(ComparisonRow::Applies, s)), text);
        EXPECT_EQ(t.applies[static_cast<int>(s)], s == Scenario::ShortTerm);
    }
    // The lowest tax (the reduced rate's) does not apply, so the short term is the best.
    EXPECT_EQ(t.best, Scenario::ShortTerm);
    EXPECT_EQ(bestLine(t).ja, "5年以下の短期譲渡が最も有利: 税額 13,474,200円");
    EXPECT_EQ(bestLine(ComparisonTable{}).ja, "適用できる区分がありません");
}

TEST(ComparisonTable, BasisLineNamesWhatTheFiguresRestOn) {
    const std::pair<SaleDetails, const char*> cases[] = {
        {{.sold = date("2026-12-20")}, "現行の税制・2026年12月20日の譲渡"},
        {{.acquired = date("2023-05-01"), .sold = date("2026-06-30"), .movedIn = date("2023-06-01")},
         "現行の税制・2026年6月30日の譲渡・所有期間 2年と245日（2026年1月1日現在）・居住 3年"},
    };
    for (const auto& [details, line] : cases) EXPECT_EQ(basisLine(example(details).today).ja, line);

    const SaleOutcome depreciated =
        computeSale(RuleSetId::Current, {0, 100'000 * k, 60'000 * k, 0, 0},
                    {.acquired = date("2006-03-01"), .sold = date("2026-03-01"), .buildingCost = testing::thousands(50'000),
                     .structure = Structure::ReinforcedConcrete});
    EXPECT_EQ(basisLine(std::get<SaleResult>(depreciated)).ja,
              "現行の税制・2026年3月1日の譲渡・所有期間 19年と306日（2026年1月1日現在）・建物の減価償却費 13,500,000円");
}

TEST(ComparisonTable, SituationLinesSayWhatIsNotTheOrdinaryCase) {
    EXPECT_TRUE(situationLines(example().today).empty());
    const auto ja = [](const SaleDetails& d) {
        std::vector<std::string> out;
        for (const Message& m : situationLines(example(d).today)) out.push_back(m.ja);
        return out;
    };
    EXPECT_EQ(ja({.noSpecialDeduction = true, .share = Share{1, 2}}),
              (std::vector<std::string>{"持分 1/2 の共有者の分（金額は物件全体の持分相当額）", "特別控除なし: 特別控除を受けない"}));
    const std::vector<std::string> heir =
        ja({.acquired = date("1990-01-01"), .sold = date("2026-06-30"), .inherited = date("2024-01-10"),
            .inheritanceTaxAddition = testing::thousands(1'000)});
    EXPECT_EQ(heir, (std::vector<std::string>{"相続で取得: 取得日と取得費は被相続人のもの", "取得費に加算した相続税額 1,000,000円"}));
    const std::vector<std::string> vacant =
        ja({.acquired = date("1975-01-01"), .sold = date("2026-06-30"), .inherited = date("2024-01-10"),
            .vacantInheritedHome = true});
    ASSERT_GE(vacant.size(), 3u);
    EXPECT_EQ(vacant[1], "相続した空き家の特別控除（3,000万円）");
    EXPECT_EQ(vacant[2], "要確認: 被相続人が相続の直前に一人で住んでいたこと");
}

TEST(ComparisonTable, HouseholdLinesNameEachOwnersBestAndTheTotal) {
    const SaleDetails longTerm{.acquired = date("2018-01-01"), .sold = date("2026-06-30")};
    const std::vector<Owner> owners{{{1, 2}, longTerm}, {{1, 2}, longTerm}};
    const HouseholdOutcome out = computeHousehold(RuleSetId::Current, {0, 150'000 * k, 0, 5'000 * k, 0}, owners);
    ASSERT_TRUE(std::holds_alternative<HouseholdResult>(out));
    std::vector<std::string> ja;
    for (const Message& m : householdLines(std::get<HouseholdResult>(out))) ja.push_back(m.ja);
    const std::string each = "5年超の長期譲渡が最も有利 譲渡所得 68,750,000円 特別控除 30,000,000円 課税譲渡所得 "
                             "38,750,000円 税額 7,872,000円 手取額 64,628,000円";
    EXPECT_EQ(ja, (std::vector<std::string>{"共有者1（持分 1/2）: " + each, "共有者2（持分 1/2）: " + each,
                                            "共有者の合計（各自の最も有利な区分）: 税額 15,744,000円"}));

    // An owner on dates of his own has his basis under his line; the table's is the first's.
    SaleDetails his = longTerm;
    his.acquired = date("2023-04-01");
    const std::vector<Owner> apart{{{1, 2}, longTerm}, {{1, 2}, his}};
    const HouseholdResult h = std::get<HouseholdResult>(computeHousehold(RuleSetId::Current, {0, 150'000 * k, 0, 5'000 * k, 0}, apart));
    const std::vector<Message> lines = householdLines(h);
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0].ja, "上の表は共有者1（持分 1/2）の数字");  // which owner the table shows
    EXPECT_TRUE(lines[2].ja.starts_with("共有者2（持分 1/2）: 5年以下の短期譲渡が最も有利")) << lines[2].ja;
    EXPECT_EQ(lines[3].ja, "　共有者2の前提: " + basisLine(h.owners[1]).ja);
    EXPECT_EQ(lines[4].ja, "共有者の合計（各自の最も有利な区分）: 税額 " + yenText(h.bestTax) + "円");

    // The original rules have no shares: beside one owner's figures their row is the whole's.
    const ComparisonTable own = comparisonTable(h.owners[0], example().original);
    EXPECT_EQ(rowHeading(own, ComparisonRow::OriginalTax).ja, "税額（当初の税制・物件全体）");
    EXPECT_NE(comparisonTsv(own).find("\n税額（当初の税制・物件全体）\t"), std::string::npos);
    EXPECT_EQ(rowHeading(tableOf(example()), ComparisonRow::OriginalTax).ja, "税額（当初の税制）");
}

TEST(ComparisonTable, TabSeparatedWithHeadingsAndPlainNumbers) {
    EXPECT_EQ(comparisonTsv(tableOf(example())),
              "\t短期譲渡 5年以下\t長期譲渡 5年超\t軽減税率 10年超\t買換特例 10年超\n"
              "譲渡所得（特別控除前）\t64000000\t64000000\t64000000\t64000000\n"
              "特別控除額\t30000000\t30000000\t30000000\t0\n"
              "課税譲渡所得金額\t34000000\t34000000\t34000000\t64000000\n"
              "所得税（復興特別所得税を含む）\t10414200\t5207100\t3471400\t9801600\n"
              "うち所得税（基準所得税額）\t10200000\t5100000\t3400000\t9600000\n"
              "うち復興特別所得税\t214200\t107100\t71400\t201600\n"
              "住民税\t3060000\t1700000\t1360000\t3200000\n"
              "うち道府県民税\t1224000\t680000\t544000\t1280000\n"
              "うち市町村民税\t1836000\t1020000\t816000\t1920000\n"
              "税額合計\t13474200\t6907100\t4831400\t13001600\n"
              "税額（当初の税制）\t21615000\t13260000\t4760000\t24960000\n"
              "税引後手取額\t54025800\t60592900\t62668600\t54498400\n"
              "適用\t適用\t適用\t適用\t適用なし: 買換資産がない\n");
}

TEST(ComparisonTable, TheBestLineNeverCallsADeferralASaving) {
    const Preconditions reinvested = testing::texts({"5000", "70000", "0", "2500", "70000"});
    const SaleDetails dated{.acquired = date("2000-01-01"), .sold = date("2026-06-30"), .yearsLived = 20};
    const SaleResult sale = std::get<SaleResult>(computeSale(RuleSetId::Current, amountsOf(reinvested), testing::asked(dated)));
    const ComparisonTable t = comparisonTable(sale, computeScenarios(reinvested));
    EXPECT_EQ(t.best, Scenario::Replacement);
    EXPECT_EQ(t.bestTaxedNow, Scenario::ReducedRate);
    EXPECT_EQ(bestLine(t).ja,
              "買換特例で課税を繰延べ: 今回の税額 0円、繰延べた譲渡益 64,000,000円。"
              "今課税される区分では10年超の軽減税率が最も有利: 税額 4,831,400円");
    EXPECT_EQ(t.at(ComparisonRow::DeferredGain, Scenario::Replacement).yen, 64'000'000);
    EXPECT_EQ(t.at(ComparisonRow::CarriedCost, Scenario::Replacement).yen, 6'000'000);
    EXPECT_FALSE(t.at(ComparisonRow::DeferredGain, Scenario::ReducedRate).yen.has_value());
    EXPECT_TRUE(rowShown(t, ComparisonRow::DeferredGain));
    EXPECT_FALSE(rowShown(t, ComparisonRow::DefenceSurtax));  // a sale in 2026

    // A loss: every tax is 0, and the line says why.
    const Preconditions loss = testing::texts({"5000", "30000", "50000", "0", "0"});
    const SaleResult lost = std::get<SaleResult>(computeSale(RuleSetId::Current, amountsOf(loss), testing::asked(dated)));
    EXPECT_EQ(bestLine(comparisonTable(lost, computeScenarios(loss))).ja, "譲渡損失 20,000,000円のため、どの区分でも税額 0円");
    EXPECT_EQ(partOf(ComparisonRow::CityTax), ComparisonRow::ResidentTax);
    EXPECT_EQ(partOf(ComparisonRow::DefenceSurtax), ComparisonRow::IncomeTax);
    EXPECT_FALSE(partOf(ComparisonRow::Tax).has_value());
}

}  // namespace
}  // namespace quovel
