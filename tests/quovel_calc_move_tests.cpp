// SPDX-License-Identifier: GPL-3.0-or-later
// quovel-calc's move as a whole, run as a program: each treatment of the sale beside the new
// home's loan credit, and what it refuses.

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <string>
#include <vector>

#include "calc_program.h"
#include "fixtures.h"
#include "temp_dir.h"

namespace quovel {
namespace {

using namespace testing;

// Gain 8,000 thousand on a home lived in since 2010; a new certified home moved into in
// December 2025 with 39,000 thousand at 0 % over 39 years (the engine's tests work it by hand).
// creditWins()'s sale and new home as a case file keeps them.
constexpr const char* kMoveCase =
    "0\n50000\n40000\n2000\n0\nquovel:acquired=2010-04-01;sold=2026-03-31;movedIn=2010-05-01;"
    "newHome.movedIn=2025-12-20;newHome.class=certified;loanAmount=39000;loanRate=0;loanYears=39;incomeTax=300\n";

// Builds the argument list for one run: the options as flat name, value pairs, then the sale's
// five figures, the same ones that open kMoveCase. `more` is merged in first, so a test names only
// what it changes: {"--loan-amount", "-5"} overwrites 39000 in place, while {"--format", "json"}
// has no default to replace and is appended.
std::vector<std::string> creditWins(std::vector<std::string> more = {}) {
    std::vector<std::string> options = {"--acquired", "2010-04-01", "--moved-in", "2010-05-01", "--sold", "2026-03-31",
                                        "--new-home-moved-in", "2025-12-20", "--new-home-class", "certified",
                                        "--loan-amount", "39000", "--loan-rate", "0", "--loan-years", "39",
                                        "--loan-repayment", "principal", "--income-tax", "300"};
    // An option given in `more` takes the place of the default one: an option given twice is refused.
    for (std::size_t i = 0; i < more.size(); ++i) {
        // The search runs over names and values alike, so a hit counts only when the entry looked
        // for starts with "--"; a bare value such as "0" or "39" is never taken for an option to
        // replace.
        const auto same = std::find(options.begin(), options.end(), more[i]);
        // The order of these tests matters: `same + 1` may be formed only once `same` is known not
        // to be the end. The last two make sure there is a value to overwrite and one to put
        // there. The replacing value is consumed by ++i, so "-5" is not looked at as an entry of
        // its own.
        if (more[i].starts_with("--") && same != options.end() && same + 1 != options.end() && i + 1 < more.size()) {
            *(same + 1) = more[++i];
        } else {
            // A new option arrives here in two turns, its name and then its value, which keeps the
            // two side by side.
            options.push_back(more[i]);
        }
    }
    return law(options, {"0", "50000", "40000", "2000", "0"});
}

TEST(CalcMove, JsonNamesEachTreatmentTheBestAndTheSchedule) {
    const Ran ran = run({creditWins({"--format", "json"})});
    ASSERT_EQ(ran.status, 0) << ran.err;
    const QJsonObject move = QJsonDocument::fromJson(QByteArray::fromStdString(ran.out)).object()["move"].toObject();
    const QJsonArray treatments = move["treatments"].toArray();
    QStringList keys;
    for (const QJsonValue& t : treatments) keys << t.toObject()["treatment"].toString();
    // The order is part of what is checked: the `treatments[0]` read further down relies on
    // longTerm coming first.
    EXPECT_EQ(keys, (QStringList{"longTerm", "reducedRate", "declined"}));
    const QJsonObject best = move["best"].toObject();
    EXPECT_EQ(best["treatment"].toString(), "declined");
    EXPECT_FALSE(best["saleRelief"].toBool());
    // Exact comparison of doubles holds here because the printed decimal and the literal parse to
    // the same nearest double. The figure is the gain of 50,000 - 40,000 - 2,000 = 8,000 at 20.315
    // %.
    EXPECT_EQ(best["saleTax"].toDouble(), 1625.2);
    // Repaying 1,000 a year, the 13 year-end balances run from 39,000 down to 27,000 and add up to
    // 429,000; 0.7 % of that is 3,003.
    EXPECT_EQ(best["creditTotal"].toDouble(), 3003);
    // Net is the sale's tax less the credit, 1,625.2 - 3,003, so a negative figure is money gained
    // and the lowest net is the best.
    EXPECT_EQ(best["net"].toDouble(), -1377.8);
    EXPECT_TRUE(treatments[0].toObject()["saleRelief"].toBool());
    const QJsonArray schedule = move["schedule"].toArray();
    ASSERT_EQ(schedule.size(), 13);
    const QJsonObject first = schedule[0].toObject();
    EXPECT_EQ(first["year"].toInt(), 2025);
    EXPECT_EQ(first["balance"].toDouble(), 39000);
    // 0.7 % of 39,000 is 273, which fits within the income tax of 300; hence nothing is left to
    // take from the resident tax and nothing is lost.
    EXPECT_EQ(first["credit"].toDouble(), 273);
    EXPECT_EQ(first["fromIncomeTax"].toDouble(), 273);
    EXPECT_EQ(first["fromResidentTax"].toDouble(), 0);
    EXPECT_EQ(first["lost"].toDouble(), 0);
    // Without a new home there is no move.
    const Ran plain = run({law({"--format", "json", "--sold", "2026-03-31"}, {"0", "50000", "40000", "2000", "0"})});
    EXPECT_FALSE(QJsonDocument::fromJson(QByteArray::fromStdString(plain.out)).object().contains("move"));
}

TEST(CalcMove, TheTableNamesTheBestInYen) {
    const Ran ran = run({creditWins()});
    ASSERT_EQ(ran.status, 0) << ran.err;
    // The spacing is matched too, so a changed column width fails here. The star marks the best
    // treatment, and the closing "no" is the relief not being claimed. The table counts in
    // thousands, whereas the summary line checked next spells the same tax out in yen.
    EXPECT_NE(ran.out.find("declining the special deduction (long-term) *           1625.2          3003       -1377.8            no\n"),
              std::string::npos) << ran.out;
    EXPECT_NE(ran.out.find("best treatment: declining the special deduction (long-term) (the sale's tax 1,625,200 yen"),
              std::string::npos) << ran.out;
    // The thirteenth and last year: 39,000 less twelve repayments of 1,000 is 27,000, and 0.7 % of
    // it is 189.
    EXPECT_NE(ran.out.find("2037         27000           189           189             0             0\n"), std::string::npos) << ran.out;
}

TEST(CalcMove, BadEntriesAreRefusedNamingThem) {
    struct Refusal {
        const char* name;
        std::vector<std::string> options;
        std::string err;  // a part of the message
    };
    // Each row changes one option of an otherwise accepted case, so the message can only come from
    // that entry. In the balances row, 39,000 equals the default loan and 39,001 is the smallest
    // whole amount above it.
    const Refusal refusals[] = {
        {"a negative loan", {"--loan-amount", "-5"}, "the loan amount must not be negative"},
        {"a rate over 100 %", {"--loan-rate", "101"}, "the loan rate must be from 0 to 100 (percent)"},
        {"a balance above the loan", {"--loan-balances", "39000,39001"}, "a year-end balance exceeds the loan amount"},
        {"a move-in the data does not cover", {"--new-home-moved-in", "2031-01-01"}, "must be from 2022 to 2030"},
        {"an unknown class", {"--new-home-class", "palace"}, "unknown home class \"palace\"; use certified|zeh|energy|other"},
        {"balances that are no amounts", {"--loan-balances", "1,x"}, "--loan-balances \"1,x\" is not amounts"},
    };
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.name);
        const Ran ran = run({creditWins(r.options)});
        EXPECT_EQ(ran.status, 2);
        // A refusal leaves standard output empty, so a caller reading it never gets a partial
        // result.
        EXPECT_EQ(ran.out, "");
        EXPECT_NE(ran.err.find(r.err), std::string::npos) << ran.err;
    }
    // These options are valid in themselves but do not go with a new home. The first element
    // spells out its pair type so that the list's type can be deduced; the others convert to it.
    for (const auto& [option, err] : {std::pair<std::vector<std::string>, std::string>{{"--format", "csv"}, "CSV has no room"},
                                      {{"--format", "return"}, "does not go with --format return"},
                                      {{"--sweep", "revenue=40000:60000:1000"}, "goes with --sweep only for loan=FROM:TO:STEP"}}) {
        const Ran ran = run({creditWins(option)});
        EXPECT_EQ(ran.status, 2) << err;
        EXPECT_NE(ran.err.find(err), std::string::npos) << ran.err;
    }
    // Built with law() directly, since creditWins() would supply the very move-in date whose
    // absence is tested.
    const Ran alone = run({law({"--loan-amount", "30000"}, {"0", "50000", "40000", "2000", "0"})});
    EXPECT_EQ(alone.status, 2);
    EXPECT_NE(alone.err.find("--loan-amount needs --new-home-moved-in"), std::string::npos) << alone.err;
}

// The crossing worked by hand in the engine's loan sweep test: at 21,115 thousand the credit
// passes the 1,625,200 yen that declining the deduction costs.
TEST(CalcMove, ALoanSweepNamesEachTreatmentAndTheCrossing) {
    // Two neighbouring loans, one on each side of the crossing. The totals fit a yearly credit cut
    // down to 0.1 thousand: the first year's 147.798 counts as 147.7 at 21,114, and 147.805 as
    // 147.8 at 21,115, which lifts the total from 1,625.2 to 1,625.3.
    const Ran json = run({creditWins({"--sweep", "loan=21114:21115:1", "--format", "json"})});
    ASSERT_EQ(json.status, 0) << json.err;
    // Both treatments that claim the relief read the same at either loan: no tax on the sale, no
    // credit, net 0.
    const std::string claimed = R"({"creditTotal":0,"net":0,"saleRelief":true,"saleTax":0,"treatment":"longTerm"},)"
                                R"({"creditTotal":0,"net":0,"saleRelief":true,"saleTax":0,"treatment":"reducedRate"},)";
    // Compared as text, so key order and line breaks count as well. At 21,114 all three nets are 0
    // and the tie goes to longTerm, the first listed; at 21,115 declining is ahead by 0.1. The
    // "\n" stands outside the raw strings because inside one it would be a backslash and an n.
    EXPECT_EQ(json.out,
              R"({"loan":21114,"treatments":[)" + claimed +
                  R"({"creditTotal":1625.2,"net":0,"saleRelief":false,"saleTax":1625.2,"treatment":"declined"}],"best":"longTerm"})" "\n"
                  R"({"loan":21115,"treatments":[)" + claimed +
                  R"({"creditTotal":1625.3,"net":-0.1,"saleRelief":false,"saleTax":1625.2,"treatment":"declined"}],"best":"declined"})" "\n"
                  R"({"crossing":21115,"field":"loan","before":"longTerm","after":"declined"})" "\n");
    // Each line has to parse on its own, as the output as a whole is not one JSON document.
    // Skipping empty parts drops the piece after the final newline.
    for (const QString& line : QString::fromStdString(json.out).split(u'\n', Qt::SkipEmptyParts))
        EXPECT_TRUE(QJsonDocument::fromJson(line.toUtf8()).isObject()) << line.toStdString();

    // CSV, and a case file's own new home, which sweeps the same.
    const Ran csv = run({creditWins({"--sweep", "loan=0:40000:1000"})});
    ASSERT_EQ(csv.status, 0) << csv.err;
    EXPECT_EQ(csv.out.substr(0, csv.out.find(',')), "loan");
    // After the loan come five groups of four fields, tax, credit, net and relief, and then the
    // best treatment. The first and fourth groups are empty because those treatments do not apply
    // to this sale.
    EXPECT_NE(csv.out.find("\n39000,,,,,0,0,0,true,0,0,0,true,,,,,1625.2,3003,-1377.8,false,declined\n"), std::string::npos) << csv.out;
    // The crossing is exact although the sweep steps by 1,000: 21,115 lies between the rows for
    // 21,000 and 22,000. A blank line sets this second table apart from the first.
    EXPECT_NE(csv.out.find("\n\ncrossing,before,after\n21115,longTerm,declined\n"), std::string::npos) << csv.out;
    testing::TempDir dir;
    const std::string path = dir.file("move.kjy");
    testing::writeBytes(path,
                        kMoveCase);
    const Ran fromFile = run({{"--rules", "current", "--today", kToday, "--case", path, "--sweep", "loan=0:40000:1000"}});
    ASSERT_EQ(fromFile.status, 0) << fromFile.err;
    // The file names no repayment method while creditWins() asks for "principal"; at 0 % both
    // repay 1,000 a year, so the outputs agree to the byte.
    EXPECT_EQ(fromFile.out, csv.out);

    // The loan is one borrower's: a co-owned case has no sweep of it.
    const std::string shared = dir.file("shared.kjy");
    testing::writeBytes(shared,
                        "0\n50000\n40000\n2000\n0\nquovel:acquired=2010-04-01;sold=2026-03-31;movedIn=2010-05-01;"
                        "owners=1/2,1/2;newHome.movedIn=2025-12-20;newHome.class=certified;loanAmount=39000;loanRate=0;"
                        "loanYears=39;incomeTax=300\n");
    const Ran coOwned = run({{"--rules", "current", "--today", kToday, "--case", shared, "--sweep", "loan=0:40000:1000"}});
    EXPECT_EQ(coOwned.status, 2);
    EXPECT_NE(coOwned.err.find("a case with co-owners has no sweep of the loan amount"), std::string::npos) << coOwned.err;

    // Without a new home there is no loan to sweep; under the original rules no credit.
    const Ran homeless = run({law({"--sweep", "loan=0:40000:1000"}, {"0", "50000", "40000", "2000", "0"})});
    EXPECT_EQ(homeless.status, 2);
    EXPECT_EQ(homeless.out, "");
    EXPECT_NE(homeless.err.find("sweeping the loan amount needs the new home (its moved-in date and loan)"), std::string::npos)
        << homeless.err;
    const Ran original = run({{"--rules", "original", "--sweep", "loan=0:40000:1000", "0", "50000", "40000", "2000", "0"}});
    EXPECT_EQ(original.status, 2);
    EXPECT_NE(original.err.find("the original rules have no comparison with the loan credit"), std::string::npos) << original.err;
}

TEST(CalcMove, AnUnmetConditionIsAReason) {
    // A term of 9 years: no credit, so claiming the deduction costs nothing.
    std::vector<std::string> args = creditWins({"--format", "json"});
    *std::next(std::find(args.begin(), args.end(), "--loan-years")) = "9";
    const Ran ran = run({args});
    ASSERT_EQ(ran.status, 0) << ran.err;
    const QJsonObject move = QJsonDocument::fromJson(QByteArray::fromStdString(ran.out)).object()["move"].toObject();
    EXPECT_EQ(move["credit"].toObject()["reason"].toString(), "the loan's term is under 10 years");
    EXPECT_EQ(move["schedule"].toArray().size(), 0);
    // With no credit, declining would cost the full 1,625.2, while both relief treatments net 0;
    // the first of those is named.
    EXPECT_EQ(move["best"].toObject()["treatment"].toString(), "longTerm");
}

TEST(CalcMove, ACaseFileKeepsTheNewHome) {
    testing::TempDir dir;
    const std::string path = dir.file("move.kjy");
    testing::writeBytes(path,
                        kMoveCase);
    // The loan rate and the sale's dates are not among these options, so they are left to the
    // file, while the options that are given repeat what it holds.
    const Ran fromFile = run({{"--rules", "current", "--case", path, "--format", "json", "--loan-repayment", "principal",
                               "--new-home-moved-in", "2025-12-20", "--new-home-class", "certified", "--loan-amount", "39000",
                               "--loan-years", "39", "--income-tax", "300"}});
    ASSERT_EQ(fromFile.status, 0) << fromFile.err;
    const Ran given = run({creditWins({"--format", "json"})});
    // A value, not a reference into the object, which is gone once the lambda returns.
    const auto moveOf = [](const Ran& r) -> QJsonValue {
        return QJsonDocument::fromJson(QByteArray::fromStdString(r.out)).object()["move"];
    };
    EXPECT_EQ(moveOf(fromFile), moveOf(given));
    // The file's own new home (equal payments at 0 %: the same balances).
    const Ran kept = run({{"--rules", "current", "--case", path, "--format", "json"}});
    ASSERT_EQ(kept.status, 0) << kept.err;
    EXPECT_EQ(moveOf(kept), moveOf(given));
}

// Halves of the same sale, each with his own loan (the engine's tests work the figures): the
// first 39,000 nets -2,190.4, the second 19,500 nets -688.9; the household -2,879.3.
TEST(CalcMove, ACoOwnedCaseGivesEachOwnersMoveAndTheHouseholdsTotal) {
    testing::TempDir dir;
    // Writes a case that differs only in its owners and returns its path. An owner's own entries
    // stand in brackets after the share, joined by "+".
    const auto caseFile = [&](const char* name, const std::string& owners) {
        const std::string path = dir.file(name);
        testing::writeBytes(path, "0\n50000\n40000\n2000\n0\nquovel:acquired=2010-04-01;sold=2026-03-31;movedIn=2010-05-01;owners=" +
                                      owners +
                                      ";newHome.movedIn=2025-12-20;newHome.class=certified;loanAmount=39000;loanRate=0;"
                                      "loanYears=39;incomeTax=300\n");
        return path;
    };
    const std::string both = caseFile("both.kjy", "1/2[loanAmount=39000],1/2[loanAmount=19500+incomeTax=300]");
    const Ran json = run({{"--rules", "current", "--today", kToday, "--case", both, "--format", "json"}});
    ASSERT_EQ(json.status, 0) << json.err;
    const QJsonObject top = QJsonDocument::fromJson(QByteArray::fromStdString(json.out)).object();
    // Each half bears 1,625.2 / 2 = 812.6 of tax. The first owner's credit is 3,003, the second's,
    // on half the loan, 1,501.5: 812.6 - 3,003 = -2,190.4 and 812.6 - 1,501.5 = -688.9.
    EXPECT_EQ(top["household"].toObject()["move"].toObject()["net"].toDouble(), -2879.3);
    const QJsonArray owners = top["owners"].toArray();
    ASSERT_EQ(owners.size(), 2);
    const double nets[] = {-2190.4, -688.9};
    for (int i = 0; i < 2; ++i) {
        const QJsonObject best = owners[i].toObject()["move"].toObject()["best"].toObject();
        EXPECT_EQ(best["treatment"].toString(), "declined") << i;
        EXPECT_EQ(best["net"].toDouble(), nets[i]) << i;
    }
    EXPECT_EQ(owners[1].toObject()["move"].toObject()["credit"].toObject()["total"].toDouble(), 1501.5);

    const Ran table = run({{"--rules", "current", "--today", kToday, "--case", both}});
    ASSERT_EQ(table.status, 0) << table.err;
    // One star for each owner's best treatment; a star printed anywhere else in the table would
    // upset this count.
    EXPECT_EQ(std::count_if(table.out.begin(), table.out.end(), [](char c) { return c == '*'; }), 2) << table.out;
    EXPECT_NE(table.out.find("Each owner's best treatment of the move together: net -2879.3\n"), std::string::npos) << table.out;

    // --share gives one owner's, on his own loan; of shares held twice, a share of its own.
    const std::string thirds = caseFile("thirds.kjy", "1/3[loanAmount=39000],2/3[loanAmount=19500]");
    const Ran one = run({{"--rules", "current", "--today", kToday, "--case", thirds, "--format", "json"}});
    const Ran his = run({{"--rules", "current", "--today", kToday, "--case", thirds, "--format", "json", "--share", "2/3"}});
    ASSERT_EQ(one.status, 0) << one.err;
    ASSERT_EQ(his.status, 0) << his.err;
    const QJsonObject second = QJsonDocument::fromJson(QByteArray::fromStdString(one.out)).object()["owners"].toArray()[1].toObject();
    const QJsonObject alone = QJsonDocument::fromJson(QByteArray::fromStdString(his.out)).object();
    // The same 1,501.5 as for the half share: the credit follows the owner's loan of 19,500, not
    // the size of the share.
    EXPECT_EQ(alone["move"].toObject()["credit"].toObject()["total"].toDouble(), 1501.5);
    EXPECT_EQ(alone["move"], second["move"]);

    // Without a loan of his own an owner has no credit, and the table says so.
    const Ran caseLoan = run({{"--rules", "current", "--today", kToday, "--case", caseFile("case.kjy", "1/2,1/2")}});
    ASSERT_EQ(caseLoan.status, 0) << caseLoan.err;
    EXPECT_NE(caseLoan.out.find("no loan credit: no loan of his own\n"), std::string::npos) << caseLoan.out;
    // The case's own loanAmount=39000 is not handed down to the owners, so each does best by
    // claiming the relief, at no tax and no credit.
    EXPECT_NE(caseLoan.out.find("together: net 0\n"), std::string::npos) << caseLoan.out;

    // A wrong entry of his own names him.
    const Ran wrong = run({{"--rules", "current", "--today", kToday, "--case", caseFile("wrong.kjy", "1/2,1/2[loanAmount=19500+loanRate=120]")}});
    EXPECT_EQ(wrong.status, 2);
    EXPECT_NE(wrong.err.find("loan rate"), std::string::npos) << wrong.err;
    EXPECT_NE(wrong.err.find("2"), std::string::npos) << wrong.err;
}

}  // namespace
}  // namespace quovel
