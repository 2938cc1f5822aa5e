// SPDX-License-Identifier: GPL-3.0-or-later
// The one answer to a case: a sole seller, co-owners and their total, the move beside the
// sale, and whose entry an error is about.

#include <gtest/gtest.h>

#include <string>

#include "document/case_answer.h"
#include "example_case.h"

namespace quovel {
namespace {

using testing::Texts;

Date date(const char* iso) { return parseIsoDate(iso).value(); }

CaseAnswer answerOf(const Texts& five, const std::string& line, const char* asked = "2026-06-30") {
    const CaseDetails details = line.empty() ? CaseDetails{} : parseDetailsToken(line).value();
    return caseAnswer(caseQuestion(testing::texts(five), details, RuleSetId::Current, date(asked)));
}

bool hasLine(const std::vector<Message>& lines, const Message& m) {
    for (const Message& l : lines)
        if (l.ja == m.ja) return true;
    return false;
}

TEST(CaseAnswer, AnUndatedSaleIsASaleOnTheDayAskedWithItsLines) {
    for (const char* asked : {"2026-06-30", "2031-02-01"}) {
        const CaseAnswer a = answerOf(testing::kExampleTexts, "", asked);
        ASSERT_TRUE(a.ok()) << asked;
        ASSERT_EQ(a.sellers.size(), 1u);
        const SellerAnswer& s = a.seller();
        EXPECT_TRUE(s.owner.ja.empty());
        EXPECT_EQ(s.sale.valuesOn, date(asked));
        EXPECT_FALSE(a.household);
        EXPECT_FALSE(s.move);
        // Without dates the holding was not checked; the lines under the table say so and end
        // with the return.
        ASSERT_TRUE(s.notChecked);
        EXPECT_TRUE(hasLine(s.lines, *s.notChecked));
        ASSERT_FALSE(s.lines.empty());
        EXPECT_EQ(s.lines.back().ja, s.filing.ja);
        EXPECT_NE(s.filing.ja.find(std::to_string(int(date(asked).year()) + 1) + "年3月"), std::string::npos) << s.filing.ja;
    }
    // The original rules have no answer of this kind: refused, never read as today's.
    const CaseAnswer original =
        caseAnswer(caseQuestion(testing::texts(testing::kExampleTexts), CaseDetails{}, RuleSetId::Original, date("2026-06-30")));
    ASSERT_TRUE(original.error);
    EXPECT_EQ(original.error->error.field, "rules");
}

// The second owner bought his half in 2023: his part is short-term, the first owner's not.
TEST(CaseAnswer, CoOwnersEachHaveTheirOwnAnswerAndTheHouseholdItsTotal) {
    const CaseAnswer a = answerOf(testing::kExampleTexts, "quovel:acquired=1990-04-01;sold=2026-06-30;movedIn=1990-05-01;"
                                                          "owners=1/2,1/2[acquired=2023-04-01+movedIn=2023-05-01]");
    ASSERT_TRUE(a.ok());
    ASSERT_EQ(a.sellers.size(), 2u);
    ASSERT_TRUE(a.household);
    EXPECT_EQ(a.sellers[0].owner.ja, "共有者1（持分 1/2）");
    EXPECT_EQ(a.sellers[1].owner.en, "owner 2 (share 1/2)");
    EXPECT_EQ(a.sellers[1].best, Scenario::ShortTerm);
    ASSERT_TRUE(a.sellers[0].best);
    EXPECT_NE(*a.sellers[0].best, Scenario::ShortTerm);
    Yen total = 0;
    for (const SellerAnswer& s : a.sellers) {
        EXPECT_EQ(s.sale.share, (Share{1, 2}));
        total += s.sale.regime(*s.best).tax;
    }
    EXPECT_EQ(a.household->bestTax, total);
    EXPECT_EQ(&a.seller(), &a.sellers.front());  // the table's is the first owner's
    const std::vector<OwnerSale> sales = sellerSales(a);
    ASSERT_EQ(sales.size(), 2u);
    EXPECT_EQ(sales[1].owner.ja, "共有者2（持分 1/2）");
    EXPECT_EQ(sales[1].sale.regime(Scenario::ShortTerm).tax, a.sellers[1].sale.regime(Scenario::ShortTerm).tax);
}

// Moved here with the one answer: each co-owner files his own return.
TEST(CaseAnswer, EachCoOwnerHisOwnSaleForTheReturn) {
    const Preconditions a = testing::texts({"0", "150000", "0", "5000", "0"});
    const SaleDetails undated{.askedOn = date("2026-01-01")};
    const auto answered = [&](const Preconditions& texts, std::vector<Owner> owners) {
        return caseAnswer(CaseQuestion{RuleSetId::Current, texts, undated, std::move(owners)});
    };
    // The second owner's own acquisition date does not change his figures without a sale date.
    SaleDetails bought = undated;
    bought.acquiredBy = AcquiredBy::Purchase;
    const std::vector<OwnerSale> each = sellerSales(answered(a, {{{1, 2}, undated}, {{1, 2}, bought}}));
    ASSERT_EQ(each.size(), 2u);
    EXPECT_EQ(each[1].owner, (Message{"共有者2（持分 1/2）", "owner 2 (share 1/2)"}));
    auto f = returnFigures(each[1].sale, Scenario::ReducedRate, each[1].owner);
    ASSERT_TRUE(std::holds_alternative<ReturnFigures>(f));
    const ReturnFigures& his = std::get<ReturnFigures>(f);
    EXPECT_EQ(his.owner.ja, "共有者2（持分 1/2）");
    // 75,000 each, 5 % deemed cost, his own 30,000 deduction: 38,750 taxable.
    ASSERT_TRUE(his.schedule.line("scheduleRevenue") && his.schedule.line("taxableAmount"));
    EXPECT_EQ(his.schedule.line("scheduleRevenue")->yen, Yen(75'000'000));
    EXPECT_EQ(his.schedule.line("taxableAmount")->yen, Yen(38'750'000));
    // A sole owner is the whole sale, unnamed; shares that do not sum to 1 are refused.
    const std::vector<OwnerSale> sole = sellerSales(answered(a, {}));
    ASSERT_EQ(sole.size(), 1u);
    EXPECT_TRUE(sole.front().owner.ja.empty());
    // Today's law reads the texts strictly: «150,000» is refused, never read as 150.
    EXPECT_TRUE(answered(testing::texts({"0", "150,000", "0", "0", "0"}), {}).error);
    EXPECT_TRUE(sellerSales(answered(a, {{{1, 2}, {}}, {{1, 3}, {}}})).empty());
}

// Where an error is said: under the owner's row for his own entry, beside the case's entry
// without his name when he takes it from the case, with his name when his row differs.
TEST(CaseAnswer, AnErrorSaysWhoseEntryItIs) {
    struct Row {
        const char* name;
        Texts texts;
        std::string line;
        std::string_view field;
        int owner;
        std::string named;  // how it starts
        bool ownersRow, sharedEntry;
    };
    const Texts five = {"0", "50000", "40000", "2000", "0"};
    const Row rows[] = {
        {"a text today's law cannot read", {"5000", "70,000", "0", "2500", "0"}, "", "revenue", -1, "譲渡収入「70,000」は", false, false},
        {"a sole seller's entry", five, "quovel:sold=2026-06-30;movedIn=2027-01-01", "movedIn", -1, "入居日が譲渡日より後です", false, false},
        {"a co-owner's own entry", five, "quovel:sold=2026-06-30;owners=1/2[movedIn=2027-01-01],1/2", "movedIn", 0,
         "共有者1: 入居日が譲渡日より後です", true, false},
        {"the case's entry each owner takes", five, "quovel:sold=2026-06-30;movedIn=2027-01-01;owners=1/2,1/2", "movedIn", 0,
         "共有者1: 入居日が譲渡日より後です", false, true},
        {"the case's entry beside an owner's own", five,
         "quovel:sold=2026-06-30;movedIn=2027-01-01;owners=1/2[acquired=2000-01-01],1/2", "movedIn", 0,
         "共有者1: 入居日が譲渡日より後です", false, false},
    };
    for (const Row& r : rows) {
        const CaseAnswer a = answerOf(r.texts, r.line);
        ASSERT_TRUE(a.error) << r.name;
        EXPECT_FALSE(a.ok()) << r.name;
        EXPECT_TRUE(a.sellers.empty()) << r.name;
        const CaseError& e = *a.error;
        EXPECT_EQ(e.error.field, r.field) << r.name;
        EXPECT_EQ(e.error.owner, r.owner) << r.name;
        EXPECT_TRUE(e.error.message.ja.starts_with(r.named)) << r.name << ": " << e.error.message.ja;
        EXPECT_TRUE(e.error.message.ja.ends_with(e.unnamed.ja)) << r.name;
        EXPECT_FALSE(e.unnamed.ja.starts_with("共有者")) << r.name;
        EXPECT_EQ(e.ownersRow, r.ownersRow) << r.name;
        EXPECT_EQ(e.sharedEntry, r.sharedEntry) << r.name;
    }
    // Shares that do not make the whole: the shares' own message, no owner's entry.
    const CaseAnswer shares = answerOf(five, "quovel:sold=2026-06-30;owners=1/2,1/3");
    ASSERT_TRUE(shares.error);
    EXPECT_EQ(shares.error->error.field, "share");
    EXPECT_NE(shares.error->error.message.ja.find("持分の合計が1になりません"), std::string::npos);
    EXPECT_FALSE(shares.error->ownersRow || shares.error->sharedEntry);
}

// Gain 8,000 thousand on a home lived in since 2010, a certified new home from December 2025
// with 39,000 thousand at 0 % over 39 years (the engine's move tests work the figures).
const std::string kMove = "quovel:acquired=2010-04-01;sold=2026-03-31;movedIn=2010-05-01;";
const std::string kNewHome = "newHome.movedIn=2025-12-20;newHome.class=certified;loanAmount=39000;loanRate=0;loanYears=39;incomeTax=300";
const Texts kMoveTexts = {"0", "50000", "40000", "2000", "0"};

TEST(CaseAnswer, TheMoveStandsBesideTheSale) {
    const CaseAnswer sole = answerOf(kMoveTexts, kMove + kNewHome);
    ASSERT_TRUE(sole.ok());
    ASSERT_TRUE(sole.home);
    ASSERT_TRUE(sole.seller().move);
    const MoveAnswer& m = *sole.seller().move;
    EXPECT_EQ(m.treatments[m.best].key, "declined");
    EXPECT_EQ(m.treatments[m.best].net, -1'377'800);
    EXPECT_FALSE(sole.householdMove);

    // Halves, each on his own loan: each one's best and the household's total.
    const CaseAnswer halves =
        answerOf(kMoveTexts, kMove + "owners=1/2[loanAmount=39000],1/2[loanAmount=19500+incomeTax=300];" + kNewHome);
    ASSERT_TRUE(halves.ok());
    ASSERT_TRUE(halves.householdMove);
    EXPECT_EQ(halves.householdMove->totalNet, -2'879'300);
    const Yen nets[] = {-2'190'400, -688'900};
    for (std::size_t i = 0; i < 2; ++i) {
        ASSERT_TRUE(halves.sellers[i].move) << i;
        const MoveAnswer& own = *halves.sellers[i].move;
        EXPECT_EQ(own.treatments[own.best].net, nets[i]) << i;
    }

    // A move the data does not cover: the sale answered, the move's error beside its entry.
    std::string early = kMove + kNewHome;
    early.replace(early.find("2025-12-20"), 10, "2021-12-31");
    const CaseAnswer unanswered = answerOf(kMoveTexts, early);
    ASSERT_TRUE(unanswered.ok());
    EXPECT_FALSE(unanswered.seller().move);
    ASSERT_TRUE(unanswered.moveError);
    EXPECT_EQ(unanswered.moveError->error.field, "newHomeMovedIn");
    // A sale that cannot be computed has no move either, though the home was asked about.
    const CaseAnswer refused = answerOf({"0", "5,0000", "40000", "2000", "0"}, kMove + kNewHome);
    EXPECT_TRUE(refused.error);
    EXPECT_TRUE(refused.home);
    EXPECT_FALSE(refused.moveError);
}

}  // namespace
}  // namespace quovel
