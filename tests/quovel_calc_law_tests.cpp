// SPDX-License-Identifier: GPL-3.0-or-later
// quovel-calc under today's law (--rules current), run as a program: each regime's breakdown
// and whether it applies, the seller's situation, a case file's details and co-owners, and
// what it refuses.

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <string>
#include <vector>

#include "calc_program.h"
#include "fixtures.h"
#include "platform/printable_text.h"

namespace quovel {
namespace {

using namespace testing;

TEST(CalcLaw, WorkedExamplesInEveryFormat) {
    const Ran table = run({law({"--acquired", "2021-01-01", "--sold", "2026-06-30"}, kReduced)});
    EXPECT_EQ(table.status, 0) << table.err;
    EXPECT_EQ(table.out,
              "Rules current, law of 2026-06-30; thousands of yen\n"
              "Revenue 70000, expenses 2500, acquisition cost 0, depreciation 0, cost used 3500\n"
              "                          short-term     long-term  reduced rate   replacement\n"
              "Gain                           64000         64000         64000         64000\n"
              "Special deduction              30000         30000         30000             0\n"
              "Taxable gain                   34000         34000         34000         64000\n"
              "Income tax with surtax       10414.2        5207.1        3471.4        9801.6\n"
              "Resident tax                    3060          1700          1360          3200\n"
              "Tax                          13474.2        6907.1        4831.4       13001.6\n"
              "Net proceeds                 54025.8       60592.9       62668.6       54498.4\n"
              "Applies                          yes            no            no            no\n"
              "long-term does not apply: held 5 years or less at 1 January (short-term)\n"
              "reduced rate does not apply: held 10 years or less at 1 January\n"
              "replacement does not apply: no replacement home\n"
              "Next: sell on or after 2027-01-01 for the long-term rate: tax 6,567,100 yen less\n"
              "no moved-in date: the years lived were not checked\n"
              "a return is needed (also to claim a provision): by 2027-03-15\n");

    const Ran csv = run({law({"--format", "csv"}, kSmall)});
    EXPECT_EQ(csv.status, 0) << csv.err;
    EXPECT_EQ(csv.out,
              "scenario,gain,revenue,expenses,tax,netProceeds,"
              "specialDeduction,taxableGain,incomeTax,residentTax,applies,reason,appliesFrom\n"
              "ShortTerm,46000,50000,1500,6340.8,42159.2,30000,16000,4900.8,1440,true,,\n"
              "LongTerm,46000,50000,1500,3250.4,45249.6,30000,16000,2450.4,800,true,,\n"
              "ReducedRate,46000,50000,1500,2273.6,46226.4,30000,16000,1633.6,640,true,,\n"
              "Replacement,46000,50000,1500,9344.9,39155.1,0,46000,7044.9,2300,false,no replacement home,\n");

    // JSON: the same figures as exact decimals, keys in QJsonDocument's order, one line.
    const Ran json = run({law({"--format", "json", "--acquired", "2016-01-01", "--sold", "2026-06-30"}, kReduced)});
    EXPECT_EQ(json.status, 0) << json.err;
    ASSERT_EQ(lines(json.out).size(), 1u) << json.out;
    const std::string line = lines(json.out).front();
    const QJsonDocument parsed = QJsonDocument::fromJson(QByteArray::fromStdString(line));
    EXPECT_EQ(parsed.toJson(QJsonDocument::Compact).toStdString(), line);
    EXPECT_EQ(line.rfind(R"({"cost":3500,"depreciation":0,"filing":{"deadline":"2027-03-15","required":true},)"
                         R"("lawDate":"2026-06-30","next":{"from":"2027-01-01","hint":"sell on or after 2027-01-01 for the reduced rate: tax )"
                         R"(2,075,700 yen less","scenario":"ReducedRate","taxSaved":2075.7},"notChecked":["residence"],)"
                         R"("preconditions":["0","70000","0","2500","0"],"rules":"current","scenarios":[)", 0),
              0u) << line;
    EXPECT_NE(line.find(R"({"applies":false,"appliesFrom":"2027-01-01","cityTax":816,"expenses":2500,"gain":64000,)"
                        R"("incomeTax":3471.4,"incomeTaxBase":3400,"netProceeds":62668.6,"prefectureTax":544,)"
                        R"("reason":"held 10 years or less at 1 January","reconstructionSurtax":71.4,)"
                        R"("residentTax":1360,"revenue":70000,"scenario":"ReducedRate","specialDeduction":30000,)"
                        R"("tax":4831.4,"taxableGain":34000})"),
              std::string::npos) << line;
    EXPECT_NE(line.find(R"({"applies":true,"cityTax":1020,"expenses":2500,"gain":64000,"incomeTax":5207.1,)"),
              std::string::npos)
        << line;  // no reason and no date where a regime applies
}

// Which regimes apply, and the next date, for a sale on 30 June 2026.
std::string eligibility(const Ran& ran) {
    const QJsonObject root = QJsonDocument::fromJson(QByteArray::fromStdString(ran.out)).object();
    std::string out;
    for (const QJsonValue s : root.value(u"scenarios").toArray()) {
        const QJsonObject o = s.toObject();
        out += o.value(u"applies").toBool() ? "yes " : "no(" + o.value(u"reason").toString().toStdString() + ") ";
    }
    return out + root.value(u"next").toObject().value(u"hint").toString().toStdString();
}

TEST(CalcLaw, HoldingPeriodAndYearsLivedDecideWhatApplies) {
    struct Case {
        std::vector<std::string> options;
        std::vector<std::string> texts;
        std::string expected;
    };
    const std::string overFive = "no(held over 5 years at 1 January (long-term)) ";
    const std::string tenOrLess = "no(held 10 years or less at 1 January) ";
    const std::string noHome = "no(no replacement home) ";
    const std::vector<std::string> reinvested = {"0", "70000", "0", "2500", "70000"};
    const Case cases[] = {
        {{}, kReduced, "yes yes yes " + noHome},  // no dates: nothing is ruled out by time
        {{}, reinvested, "yes yes yes yes "},
        {{}, {"0", "100001", "0", "0", "100001"}, "yes yes yes no(revenue over 100 million yen) "},
        {{}, {"0", "100000", "0", "0", "100000"}, "yes yes yes yes "},
        {{"--acquired", "2021-01-01"}, kReduced,
         "yes no(held 5 years or less at 1 January (short-term)) " + tenOrLess + noHome +
             "sell on or after 2027-01-01 for the long-term rate: tax 6,567,100 yen less"},
        {{"--acquired", "2020-12-31"}, kReduced,
         overFive + "yes " + tenOrLess + noHome + "sell on or after 2031-01-01 for the reduced rate: tax 2,075,700 yen less"},
        {{"--acquired", "2016-01-01"}, kReduced,
         overFive + "yes " + tenOrLess + noHome + "sell on or after 2027-01-01 for the reduced rate: tax 2,075,700 yen less"},
        {{"--acquired", "2015-12-31"}, kReduced, overFive + "yes yes " + noHome},
        {{"--acquired", "2010-01-01", "--moved-in", "2016-07-01"}, reinvested,
         overFive + "yes yes no(lived there less than 10 years) " +
             "sell on or after 2026-07-01 for the replacement provision: tax 4,831,400 yen less now (deferred, not saved)"},
        {{"--acquired", "2010-01-01", "--moved-in", "2016-06-30"}, reinvested, overFive + "yes yes yes "},
    };
    for (const Case& c : cases) {
        std::vector<std::string> options = c.options;
        options.insert(options.end(), {"--sold", "2026-06-30", "--format", "json"});
        const Ran ran = run({law(options, c.texts)});
        EXPECT_EQ(ran.status, 0) << ran.err;
        EXPECT_EQ(eligibility(ran), c.expected) << (c.options.empty() ? c.texts[1] : c.options[1]);
    }
}

// The fields that say what the figures rest on, as the issue names them.
TEST(CalcLaw, TheAnswerSaysWhatItRestsOn) {
    auto json = [](std::vector<std::string> options, const std::vector<std::string>& texts) {
        options.insert(options.end(), {"--format", "json"});
        const Ran ran = run({law(std::move(options), texts)});
        EXPECT_EQ(ran.status, 0) << ran.err;
        return QJsonDocument::fromJson(QByteArray::fromStdString(ran.out)).object();
    };
    const auto scenario = [](const QJsonObject& root, int s) { return root.value(u"scenarios").toArray().at(s).toObject(); };

    // The replacement provision defers 59,500 of 85,000 and carries 10,500 into the new home.
    const QJsonObject deferred = json({}, {"0", "100000", "10000", "5000", "70000"});
    EXPECT_EQ(scenario(deferred, 3).value(u"deferredGain").toDouble(), 59'500);
    EXPECT_EQ(scenario(deferred, 3).value(u"carriedCost").toDouble(), 10'500);
    EXPECT_FALSE(scenario(deferred, 2).contains(u"deferredGain"));
    EXPECT_EQ(deferred.value(u"notChecked").toArray(), (QJsonArray{"holding", "residence"}));
    // No sale date: a sale on the day asked, and its deadline.
    EXPECT_EQ(deferred.value(u"filing").toObject().value(u"deadline"), "2027-03-15");
    EXPECT_EQ(deferred.value(u"lawDate"), kToday);

    // Everything checked: no notChecked; 15 March 2031 is a Saturday.
    const QJsonObject checked = json({"--acquired", "2000-01-01", "--sold", "2030-06-01", "--moved-in", "2000-01-01"}, kReduced);
    EXPECT_FALSE(checked.contains(u"notChecked"));
    EXPECT_EQ(checked.value(u"filing").toObject(), (QJsonObject{{"deadline", "2031-03-17"}, {"required", true}}));
    EXPECT_EQ(scenario(checked, 2).value(u"defenceSurtax").toDouble(), 34);  // sales from 2027
    EXPECT_EQ(scenario(checked, 2).value(u"reconstructionSurtax").toDouble(), 37.4);
    EXPECT_FALSE(scenario(deferred, 2).contains(u"defenceSurtax"));
    // The defence surtax rests on the reform outline; a sale of 2025 rests on nothing of it.
    EXPECT_EQ(checked.value(u"basis").toString().toStdString(),
              "the defence surtax: from the FY2026 tax reform outline (2025-12-19), not yet found enacted");
    EXPECT_FALSE(json({"--sold", "2025-06-30"}, kReduced).contains(u"basis"));

    // A designated city: 20,007 taxable long-term, 100 yen less resident tax.
    const std::vector<std::string> oddCost = {"0", "100000", "49993", "0", "0"};
    const QJsonObject city = json({"--designated-city"}, oddCost), elsewhere = json({}, oddCost);
    EXPECT_TRUE(city.value(u"designatedCity").toBool());
    EXPECT_FALSE(elsewhere.contains(u"designatedCity"));
    EXPECT_EQ(scenario(city, 1).value(u"prefectureTax").toDouble(), 200);  // as taxed, cut to 100 yen
    EXPECT_EQ(scenario(city, 1).value(u"cityTax").toDouble(), 800.2);
    EXPECT_EQ(scenario(elsewhere, 1).value(u"residentTax").toDouble(), 1000.3);
    EXPECT_EQ(scenario(city, 1).value(u"residentTax").toDouble(), 1000.2);

    // A loss under each provision, and one without.
    const std::vector<std::string> loss = {"8000", "30000", "50000", "1000", "40000"};
    const std::vector<std::string> held = {"--acquired", "2010-01-01", "--sold", "2026-06-30"};
    auto plus = [&](std::vector<std::string> more) {
        more.insert(more.begin(), held.begin(), held.end());
        return more;
    };
    EXPECT_EQ(json(plus({"--replacement-loan", "--taxable-income", "6000"}), loss).value(u"loss").toObject(),
              (QJsonObject{{"amount", 21000}, {"carryForward", 13000}, {"offsetThisYear", 8000}, {"provision", "41の5"},
                           {"taxSaved", 1388.7}}));
    EXPECT_EQ(json(plus({"--loan-balance", "45000"}), {"8000", "30000", "50000", "0", "0"}).value(u"loss").toObject(),
              (QJsonObject{{"amount", 20000}, {"carryForward", 7000}, {"offsetThisYear", 8000}, {"provision", "41の5の2"}}));
    const QJsonObject none = json(held, loss);
    EXPECT_EQ(none.value(u"loss").toObject().value(u"reason").toString(),
              "no loan on a replacement home and no loan balance on the home sold");
    EXPECT_FALSE(none.value(u"filing").toObject().value(u"required").toBool());
    EXPECT_EQ(scenario(none, 3).value(u"reason").toString(), "a loss: no gain to defer");

    // The table says the same in lines.
    const Ran table = run({law(plus({"--replacement-loan"}), loss)});
    EXPECT_NE(table.out.find("loss 21,000,000 yen (措法41の5): 8,000,000 yen set against this year's other income, "
                             "13,000,000 yen carried forward three years (in years of total income up to 30 million "
                             "yen)\n"),
              std::string::npos)
        << table.out;
    EXPECT_NE(table.out.find("no moved-in date: the years lived were not checked\n"), std::string::npos) << table.out;
}

TEST(CalcLaw, BuildingDepreciationLowersTheCost) {
    // Reinforced concrete, 50,000, 20 years: 13,500 (the published check); 60,000 - 13,500 is used.
    const Ran ran = run({law({"--building-cost", "50000", "--structure", "rc", "--acquired", "2006-03-01", "--sold",
                              "2026-03-01", "--format", "json"},
                             {"0", "100000", "60000", "0", "0"})});
    EXPECT_EQ(ran.status, 0) << ran.err;
    EXPECT_EQ(ran.out.rfind(R"({"cost":46500,"costBasis":{"buildingCost":50000,"method":"buildingCost"},)"
                            R"("depreciation":13500,)",
                            0),
              0u)
        << ran.out;
}

// abc-x.jp «新築当時の建築費が不明の場合»: built 1984, wood, 110 m2 at 102,800 yen: 11,308,000.
TEST(CalcLaw, TheBuildingsCostFromTheStandardConstructionPrice) {
    const std::vector<std::string> home = {"--building-built", "1984", "--building-area", "110", "--structure", "wood",
                                           "--acquired", "1984-06-01", "--sold", "2026-06-01"};
    const std::vector<std::string> texts = {"0", "60000", "25000", "0", "0"};
    std::vector<std::string> json = home;
    json.insert(json.end(), {"--format", "json"});
    const Ran ran = run({law(json, texts)});
    ASSERT_EQ(ran.status, 0) << ran.err;
    const QJsonObject out = QJsonDocument::fromJson(QByteArray::fromStdString(ran.out)).object();
    const QJsonObject basis = out.value("costBasis").toObject();
    EXPECT_EQ(basis.value("method").toString(), "standardPrice");
    EXPECT_EQ(basis.value("year").toInt(), 1984);
    EXPECT_EQ(basis.value("area").toDouble(), 110);
    EXPECT_EQ(basis.value("unitPrice").toDouble(), 102.8);
    EXPECT_EQ(basis.value("buildingCost").toDouble(), 11308);
    EXPECT_EQ(basis.value("land").toDouble(), 13692);
    EXPECT_TRUE(basis.value("note").toString().contains("table of standard construction prices: 1984")) << ran.out;
    EXPECT_EQ(out.value("depreciation").toDouble(), 10742.6);  // 95 % after 42 years
    EXPECT_EQ(out.value("cost").toDouble(), 14257.4);

    // The table says it in words, after the figures.
    const Ran table = run({law(home, texts)});
    EXPECT_NE(table.out.find("102,800 yen/m2 x 110 m2 = 11,308,000 yen"), std::string::npos) << table.out;
    // A typed building cost is the contract's split: it comes first.
    std::vector<std::string> typed = json;
    typed.insert(typed.end(), {"--building-cost", "10000"});
    const QJsonObject split = QJsonDocument::fromJson(QByteArray::fromStdString(run({law(typed, texts)}).out)).object();
    EXPECT_EQ(split.value("costBasis").toObject(), (QJsonObject{{"buildingCost", 10000}, {"method", "buildingCost"}}));
    // 5 % of a large revenue is larger than the price less depreciation.
    const QJsonObject deemed =
        QJsonDocument::fromJson(QByteArray::fromStdString(run({law(json, {"0", "600000", "25000", "0", "0"})}).out)).object();
    EXPECT_EQ(deemed.value("costBasis").toObject().value("method").toString(), "deemed5percent");
    EXPECT_EQ(deemed.value("cost").toDouble(), 30000);
    // Without a building the price paid is the cost and there is nothing to say.
    EXPECT_FALSE(QJsonDocument::fromJson(QByteArray::fromStdString(run({law({"--format", "json"}, texts)}).out))
                     .object()
                     .contains("costBasis"));

    // A case file keeps the entries; the options replace them.
    testing::TempDir dir;
    const std::string file = dir.file("used.kjy");
    testing::writeBytes(file, "0\n60000\n25000\n0\n0\nquovel:acquired=1984-06-01;sold=2026-06-01;structure=wood;built=1984;"
                              "area=110\n");
    EXPECT_EQ(run({law({"--case", file, "--format", "json"}, {})}).out, ran.out);
    const Ran used = run({law({"--case", file, "--format", "json", "--building-built", "1980", "--bought-used",
                               "--acquired", "1990-06-01"},
                              {})});
    const QJsonObject usedBasis = QJsonDocument::fromJson(QByteArray::fromStdString(used.out)).object().value("costBasis").toObject();
    EXPECT_EQ(usedBasis.value("year").toInt(), 1980) << used.out << used.err;
    // 92,500 x 110 = 10,175,000; 10 years: 10,175,000 x 0.9 x 0.031 x 10 = 2,838,825.
    EXPECT_EQ(usedBasis.value("depreciationToPurchase").toDouble(), 2838.825);
    EXPECT_EQ(usedBasis.value("buildingCost").toDouble(), 7336.175);
}

// The dates a case file keeps count under today's law, each replaced by an option given.
TEST(CalcLaw, ACaseFileBringsItsDetails) {
    testing::TempDir dir;
    const std::string texts = "0\n70000\n0\n2500\n0\n";
    const std::string kept = dir.file("kept.kjy"), damaged = dir.file("damaged.kjy"), half = dir.file("half.kjy");
    testing::writeBytes(kept, texts + "quovel:acquired=2021-01-01;sold=2026-06-30\n");
    testing::writeBytes(damaged, texts + "quovel:acquired=2021-13-01;sold=2026-06-30\n");
    testing::writeBytes(half, texts + "quovel:acquired=2015-12-31\n");
    const std::string overFive = "no(held over 5 years at 1 January (long-term)) ";
    const std::string tenOrLess = "no(held 10 years or less at 1 January) ";
    const std::string noHome = "no(no replacement home) ";
    struct Case {
        std::vector<std::string> options;
        std::string expected;
        std::string err;
    };
    const Case cases[] = {
        {{"--case", kept},
         "yes no(held 5 years or less at 1 January (short-term)) " + tenOrLess + noHome +
             "sell on or after 2027-01-01 for the long-term rate: tax 6,567,100 yen less",
         ""},
        {{"--case", kept, "--acquired", "2015-12-31"}, overFive + "yes yes " + noHome, ""},
        {{"--case", half, "--sold", "2026-06-30"}, overFive + "yes yes " + noHome, ""},
        {{"--case", damaged}, "yes yes yes " + noHome,
         "quovel-calc: " + damaged + ": its details line (dates, building) cannot be read and is left out"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> options = c.options;
        options.insert(options.end(), {"--format", "json"});
        const Ran ran = run({law(options, {})});
        EXPECT_EQ(ran.status, 0) << ran.err;
        EXPECT_EQ(eligibility(ran), c.expected) << c.options.back();
        EXPECT_EQ(ran.err.rfind(c.err, 0), 0u) << ran.err;
    }
    // Without a sale date the sale is on the day asked, whoever asks: the file and the window agree.
    const Ran asked = run({law({"--case", half, "--format", "json"}, {})});
    EXPECT_EQ(asked.status, 0) << asked.err;
    EXPECT_EQ(eligibility(asked), overFive + "yes yes " + noHome);
    EXPECT_NE(asked.out.find(R"("lawDate":"2026-06-30")"), std::string::npos) << asked.out;
    // The original rules take the texts alone, as the window's results command does.
    EXPECT_EQ(run({{"--case", kept, "--format", "json"}}).out,
              run({{"--format", "json", "0", "70000", "0", "2500", "0"}}).out);
}

TEST(CalcLaw, TheSellersSituation) {
    // Tax answer 3208 without the special deduction: taxable 40,000 at 15 % plus the surtax.
    const Ran answer = run({law({"--no-special-deduction", "--format", "json"}, {"0", "145000", "100000", "5000", "0"})});
    EXPECT_EQ(answer.status, 0) << answer.err;
    EXPECT_NE(answer.out.find(R"("deduction":"the special deduction is not claimed")"), std::string::npos) << answer.out;
    EXPECT_NE(answer.out.find(R"("incomeTax":6126,"incomeTaxBase":6000,"netProceeds":131874,"prefectureTax":800,)"
                              R"("reconstructionSurtax":126,"residentTax":2000,"revenue":145000,)"
                              R"("scenario":"LongTerm","specialDeduction":0,"tax":8126,"taxableGain":40000})"),
              std::string::npos)
        << answer.out;

    // One of two owners of halves is a seller of half the amounts.
    const std::vector<std::string> dates = {"--acquired", "2018-01-01", "--sold", "2026-06-30"};
    std::vector<std::string> half = dates;
    half.insert(half.end(), {"--share", "1/2", "--format", "json"});
    std::vector<std::string> single = dates;
    single.insert(single.end(), {"--format", "json"});
    const Ran owner = run({law(half, {"0", "150000", "0", "5000", "0"})});
    const Ran alone = run({law(single, {"0", "75000", "0", "2500", "0"})});
    ASSERT_EQ(owner.status, 0) << owner.err;
    const auto scenarios = [](const std::string& json) { return json.substr(json.find(R"("scenarios")")); };
    EXPECT_EQ(scenarios(owner.out), scenarios(alone.out).insert(scenarios(alone.out).size() - 2, R"(,"share":"1/2")"));

    // An inherited vacant home: its deduction, and what the seller must confirm.
    const Ran vacant = run({law({"--acquired", "1975-01-01", "--sold", "2025-06-30", "--inherited", "2023-01-10",
                                 "--vacant-inherited-home", "--heirs", "3"},
                                {"0", "60000", "1000", "0", "0"})});
    EXPECT_EQ(vacant.status, 0) << vacant.err;
    for (const char* line : {"Acquired by inheritance: the acquisition date and cost are the decedent's\n",
                             "Special deduction: the vacant inherited home deduction (3 heirs, 20 million yen)\n",
                             "To confirm: the building was made earthquake-resistant or demolished\n",
                             "reduced rate does not apply: an inherited vacant home the heir did not live in\n"})
        EXPECT_NE(vacant.out.find(line), std::string::npos) << line << vacant.out;

    // A replacement claimed in the year of sale rules out the special deduction, and says by which rule.
    const Ran claimed = run({law({"--acquired", "2000-01-01", "--moved-in", "2000-01-01", "--sold", "2026-06-30", "--claimed",
                                  "36-2:2026", "--claimed", "31の3:2020"},
                                 {"0", "80000", "10000", "2000", "60000"})});
    EXPECT_EQ(claimed.status, 0) << claimed.err;
    EXPECT_NE(claimed.out.find("No special deduction: the replacement provision (36の2) was used in 2026: its use in the year "
                               "of sale or the two before rules out the 30 million yen special deduction (35) (tax answer "
                               "No.3302)\n"),
              std::string::npos)
        << claimed.out;
    EXPECT_NE(claimed.out.find("Applies                           no           yes           yes           yes\n"), std::string::npos)
        << claimed.out;

    // After the replacement provision's end.
    const Ran late = run({law({"--acquired", "2000-01-01", "--sold", "2028-01-01"}, {"0", "80000", "10000", "2000", "60000"})});
    EXPECT_NE(late.out.find("replacement does not apply: sold after the provision ended (2027-12-31)\n"), std::string::npos)
        << late.out;
}

// A case file's co-owners: each owner's part as the comparison window computes it.
TEST(CalcLaw, ACaseFilesCoOwnersAreEachComputed) {
    testing::TempDir dir;
    const std::string texts = "0\n150000\n0\n5000\n0\n", dates = "quovel:acquired=2018-01-01;sold=2026-06-30;";
    const auto caseFile = [&](const std::string& name, const std::string& owners) {
        const std::string path = dir.file(name);
        testing::writeBytes(path, texts + dates + "owners=" + owners + "\n");
        return path;
    };
    const std::string halves = caseFile("halves.kjy", "1/2,1/2");
    const std::vector<std::string> sale = {"--acquired", "2018-01-01", "--sold", "2026-06-30"};
    // The sale's dates, each unless the owner has his own (an option is given once).
    const auto alone = [&](std::vector<std::string> options, const std::vector<std::string>& amounts) {
        for (std::size_t i = sale.size(); i >= 2; i -= 2) {
            if (std::find(options.begin(), options.end(), sale[i - 2]) == options.end())
                options.insert(options.begin(), sale.begin() + std::ptrdiff_t(i - 2), sale.begin() + std::ptrdiff_t(i));
        }
        return run({law(options, amounts)});
    };
    const std::vector<std::string> half = {"0", "75000", "0", "2500", "0"};

    // Table: each owner is a seller of half the amounts; the household twice that.
    const Ran table = run({law({"--case", halves}, {})});
    ASSERT_EQ(table.status, 0) << table.err;
    std::string owner = alone({}, half).out;
    owner.insert(owner.find('\n', owner.find('\n') + 1) + 1, "Share 1/2: the figures are this owner's part of the amounts\n");
    owner += "Best choice: long-term, tax 7872, net proceeds 64628\n\n";
    EXPECT_EQ(table.out, "Owner 1 of 2, share 1/2\n" + owner + "Owner 2 of 2, share 1/2\n" + owner +
                             "Household of 2 owners; thousands of yen\n"
                             "                          short-term     long-term  reduced rate   replacement\n"
                             "Tax                          30713.2         15744       11012.6         27933\n"
                             "Net proceeds                114286.8        129256      133987.4        117067\n"
                             "Applies to every owner            no           yes            no            no\n"
                             "Each owner's best choice together: tax 15744\n");

    // JSON: each owner's object is the single seller's with his share and best choice.
    const Ran json = run({law({"--case", halves, "--format", "json"}, {})});
    ASSERT_EQ(json.status, 0) << json.err;
    std::string single = alone({"--format", "json"}, half).out;
    single.pop_back();  // the line feed
    // His texts are the whole property's, as the file holds them.
    const std::string halfTexts = R"("preconditions":["0","75000","0","2500","0"])";
    single.replace(single.find(halfTexts), halfTexts.size(), R"("preconditions":["0","150000","0","5000","0"])");
    const std::string object = R"({"best":"LongTerm",)" + single.substr(1, single.size() - 2) + R"(,"share":"1/2"})";
    EXPECT_EQ(json.out, R"({"household":{"bestTax":15744,"scenarios":[)"
                        R"({"applies":false,"netProceeds":114286.8,"scenario":"ShortTerm","tax":30713.2},)"
                        R"({"applies":true,"netProceeds":129256,"scenario":"LongTerm","tax":15744},)"
                        R"({"applies":false,"netProceeds":133987.4,"scenario":"ReducedRate","tax":11012.6},)"
                        R"({"applies":false,"netProceeds":117067,"scenario":"Replacement","tax":27933}]},)"
                        R"("owners":[)" + object + "," + object +
                            R"(],"preconditions":["0","150000","0","5000","0"],"rules":"current"})" "\n");

    // --share picks the owner of that share, with his own entries over the case's.
    const std::string own = caseFile("own.kjy", "3/4,1/4[acquired=2023-04-01+noDeduction=1]");
    struct Pick {
        const char* name;
        std::vector<std::string> options;   // with the case file
        std::vector<std::string> expected;  // the same owner given on the command line
    };
    const std::vector<std::string> quarter = {"--share", "1/4", "--acquired", "2023-04-01", "--no-special-deduction"};
    const auto plus = [](std::vector<std::string> a, const std::vector<std::string>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    const Pick picks[] = {
        {"his own entries", {"--share", "1/4", "--format", "json"}, plus(quarter, {"--format", "json"})},
        {"the case's entries", {"--share", "3/4", "--format", "json"}, {"--share", "3/4", "--format", "json"}},
        {"the same share written otherwise", {"--share", "2/8", "--format", "json"}, plus(quarter, {"--format", "json"})},
        {"CSV of one owner", {"--share", "1/4", "--format", "csv"}, plus(quarter, {"--format", "csv"})},
        {"his return", {"--share", "1/4", "--format", "return-json"}, plus(quarter, {"--format", "return-json"})},
    };
    for (const Pick& p : picks) {
        const std::vector<std::string> options = plus({"--case", own}, p.options);
        const std::vector<std::string>& expected = p.expected;
        const Ran picked = run({law(options, {})});
        EXPECT_EQ(picked.status, 0) << p.name << picked.err;
        EXPECT_EQ(picked.out, alone(expected, {"0", "150000", "0", "5000", "0"}).out) << p.name;
    }

    struct Refusal {
        const char* name;
        std::vector<std::string> options;
        std::string err;
    };
    const Refusal refusals[] = {
        {"a share none holds", {"--case", own, "--share", "1/2"},
         "--share 1/2 is not a share of this case's owners (3/4, 1/4)"},
        {"a share two different owners hold", {"--case", caseFile("twins.kjy", "1/2[movedIn=2018-02-01],1/2"), "--share", "1/2"},
         "--share 1/2 is held by more than one owner of this case (1/2, 1/2) with entries of their own; --format table or "
         "json shows each"},
        {"CSV of the household", {"--case", halves, "--format", "csv"},
         "a case with co-owners has no CSV form (one table, one header): --share N/D gives one owner's rows; --format "
         "table or json gives every owner and the household"},
        {"the household's return", {"--case", halves, "--format", "return"},
         "a return is each co-owner's own: --share N/D gives that owner's figures for the return"},
        {"shares not summing to 1", {"--case", caseFile("short.kjy", "1/2,1/4")}, "the shares do not sum to 1"},
        {"an owner's own error", {"--case", caseFile("moved.kjy", "1/2,1/2[movedIn=2020-01-01+movedOut=2019-01-01]")},
         "owner 2: the moved-out date is before the moved-in date"},
    };
    for (const Refusal& r : refusals) {
        const Ran refused = run({law(r.options, {})});
        EXPECT_EQ(refused.status, 2) << r.name;
        EXPECT_EQ(refused.out, "") << r.name;
        EXPECT_EQ(refused.err, "quovel-calc: " + r.err + "\n") << r.name;
    }
    // Two owners of one share with nothing of their own are one answer.
    EXPECT_EQ(run({law({"--case", halves, "--share", "1/2"}, {})}).out, alone({"--share", "1/2"}, {"0", "150000", "0", "5000", "0"}).out);
    // The original rules take the texts alone, owners or not.
    EXPECT_EQ(run({{"--case", halves, "--format", "json"}}).out, run({{"--format", "json", "0", "150000", "0", "5000", "0"}}).out);
}

TEST(CalcLaw, BadInputIsNamedWithExitStatus2) {
    testing::TempDir dir;
    const std::string caseFile = dir.file("negative.kjy");
    testing::writeBytes(caseFile, "0\n-5\n0\n0\n0\n");
    struct Case {
        std::vector<std::string> args;
        std::string err;  // a part of the standard error
    };
    const Case cases[] = {
        {with({"--rules", "1992"}), "unknown rule set \"1992\"; use original|current"},
        {with({"--rules", "\x1B[2J"}), "unknown rule set \"\\x1B[2J\""},
        {law({"--sold", "2026-02-30"}, kReduced), "--sold \"2026-02-30\" is not a real day written YYYY-MM-DD"},
        {law({"--acquired", "2026/01/01", "--sold", "2026-06-30"}, kReduced),
         "--acquired \"2026/01/01\" is not a real day"},
        {law({"--moved-in", "\x1B]0;x\x07", "--sold", "2026-06-30"}, kReduced), "--moved-in \"\\x1B]0;x\\x07\" is not"},
        {law({"--acquired", "2026-05-01", "--sold", "2026-04-30"}, kReduced),
         "quovel-calc: the sale date is before the acquisition date\n"},
        {law({"--acquired", "2020-01-01", "--today", "2013-12-31"}, kReduced),
         "the current rules are for sales on or after 2014-01-01"},
        {law({"--today", "2026-6-30"}, kReduced), "--today \"2026-6-30\" is not a real day written YYYY-MM-DD"},
        {law({"--sold", "2013-12-31"}, kReduced), "the current rules are for sales on or after 2014-01-01"},
        {law({"--building-cost", "100", "--structure", "adobe"}, kReduced),
         "unknown structure \"adobe\"; use wood|mortar|rc|brick|steel4|steel3|steel"},
        {law({"--building-cost", "100", "--structure", "wood", "--sold", "2026-06-30"}, kReduced),
         "a building cost needs the acquisition and sale dates"},
        {law({"--building-cost", "100", "--acquired", "2020-01-01", "--sold", "2026-06-30"}, kReduced),
         "a building cost needs its structure"},
        {law({"--structure", "wood"}, kReduced), "--structure needs --building-cost"},
        {law({"--building-cost", "1e3", "--structure", "wood"}, kReduced),
         "--building-cost \"1e3\" is not an amount in thousands of yen"},
        {law({"--building-cost", "-5", "--structure", "wood", "--acquired", "2020-01-01", "--sold", "2026-06-30"},
             kReduced),
         "the building cost must be from 0 to 1000000000000 (thousand yen)"},
        {law({"--building-cost", "100.0005", "--structure", "wood", "--acquired", "2020-01-01", "--sold", "2026-06-30"},
             kReduced),
         "the building cost must be whole yen"},
        // More digits than a double holds: read as written, not as the double nearest them.
        {law({"--taxable-income", "1000.0000000000000001"}, kReduced), "the taxable income must be whole yen"},
        {law({"--building-cost", "1000000000000.00001", "--structure", "wood", "--acquired", "2020-01-01", "--sold",
              "2026-06-30"},
             kReduced),
         "the building cost must be from 0 to 1000000000000 (thousand yen)"},
        {law({"--building-built", "1995", "--building-area", "100.0000000001", "--structure", "wood", "--acquired",
              "2020-01-01", "--sold", "2026-06-30"},
             kReduced),
         "the floor area must be above 0 and at most 10000 m2, with at most two decimals"},
        {law({"--new-home-moved-in", "2025-12-20", "--loan-years", "39", "--loan-amount", "39000.0000000000000001"},
             kReduced),
         "the loan amount must be whole yen"},
        {law({"--building-cost", "1", "--structure", "wood", "--acquired", "2020-01-01", "--sold", "2026-06-30"},
             {"0", "70000", "0", "2500", "0"}),
         "the building cost exceeds the acquisition cost"},
        {law({}, {"0", "70,000", "0", "2500", "0"}), "quovel-calc: text 2: the revenue \"70,000\" is not a plain whole number"},
        {law({}, {"0", "70000", "0.5", "2500", "0"}), "text 3: the acquisition cost \"0.5\" is not a plain whole number"},
        {law({"--loan-balance", "lots"}, kReduced), "--loan-balance \"lots\" is not an amount in thousands of yen"},
        {law({"--taxable-income", "-5"}, kReduced), "the taxable income must be from 0 to 1000000000000"},
        {with({"--designated-city"}), "--designated-city needs --rules current"},
        {with({"--replacement-loan"}), "--replacement-loan needs --rules current"},
        {law({}, {"0", "-5", "0", "0", "0"}), "quovel-calc: text 2: the revenue must be from 0 to 1000000000000"},
        {law({"--case", caseFile}, {}), "text 2: the revenue must be from 0"},
        {with({"--acquired", "2020-01-01", "--sold", "2026-06-30"}), "--acquired needs --rules current"},
        {with({"--rules", "original", "--building-cost", "1"}), "--building-cost needs --rules current"},
        {law({"--png", dir.file("p.png")}, kReduced), "--rules current does not go with --png"},
        {law({"--write", dir.file("w.kjy")}, kReduced), "--rules current does not go with --write"},
        {law({"--batch", "--acquired", "2026-05-01", "--sold", "2026-04-30"}, {}),
         "the sale date is before the acquisition date"},  // refused before any line is read
        {law({"--share", "0/2"}, kReduced), "a share must be above 0 and at most 1"},
        {law({"--share", "3/2"}, kReduced), "a share must be above 0 and at most 1"},
        {law({"--share", "half"}, kReduced), "--share \"half\" is not a share written N/D"},
        {law({"--share", "1/2", "--share", "1/3"}, kReduced), "--share is given more than once"},
        {law({"--sold", "2026-06-30", "--inherited", "2025-01-01", "--acquired-by", "purchase"}, kReduced),
         "--inherited does not go with --acquired-by purchase"},
        {law({"--sold", "2026-06-30", "--sold", "2026-07-01"}, kReduced), "--sold is given more than once"},
        {law({"--acquired", "2010-01-01", "--sold", "2026-06-30", "--moved-out", "2009-12-31"}, kReduced),
         "the moved-out date is before the acquisition date"},
        {law({"--sold", "2026-06-30", "--moved-in", "2020-01-01", "--moved-out", "2019-12-31"}, kReduced),
         "the moved-out date is before the moved-in date"},
        {law({"--sold", "2026-06-30", "--inheritance-tax-addition", "500"}, kReduced),
         "an inheritance tax addition needs the day the inheritance began"},
        {law({"--sold", "2026-06-30", "--claimed-in", "2027"}, kReduced),
         "the year a provision was used must be the year of sale or earlier"},
        {law({"--claimed-in", "last"}, kReduced), "--claimed-in \"last\" is not a number from 1000 to 9999"},
        {law({"--claimed", "37:2025"}, kReduced), "--claimed \"37:2025\" is not PROVISION:YEAR"},
        {law({"--claimed", "36-2"}, kReduced), "--claimed \"36-2\" is not PROVISION:YEAR"},
        {law({"--sold", "2026-06-30", "--claimed", "36-2:2027"}, kReduced),
         "the year a provision was used must be the year of sale or earlier"},
        {law({"--acquired-by", "theft"}, kReduced), "unknown way of acquiring \"theft\"; use purchase|inheritance|gift"},
        {with({"--related-buyer"}), "--related-buyer needs --rules current"},
        {with({"--building-built", "1995"}), "--building-built needs --rules current"},
        {law({"--building-built", "1964", "--building-area", "100", "--structure", "wood", "--acquired", "2020-01-01",
              "--sold", "2026-06-30"},
             kReduced),
         "the year built 1964 is not in the table of standard construction prices (1965 to 2023)"},
        {law({"--building-built", "2021", "--building-area", "100", "--structure", "wood", "--acquired", "2020-01-01",
              "--sold", "2026-06-30"},
             kReduced),
         "the year built is after the year of purchase"},
        {law({"--building-built", "1995", "--building-area", "0", "--structure", "wood", "--acquired", "2020-01-01",
              "--sold", "2026-06-30"},
             kReduced),
         "the floor area must be above 0 and at most 10000 m2"},
        {law({"--building-built", "1995", "--building-area", "120m2"}, kReduced),
         "--building-area \"120m2\" is not a floor area in square metres"},
        {law({"--building-built", "1995", "--building-area", "100", "--acquired", "2020-01-01", "--sold", "2026-06-30"},
             kReduced),
         "the year built and floor area need the structure"},
        {law({"--building-built", "1995", "--structure", "wood", "--acquired", "2020-01-01", "--sold", "2026-06-30"},
             kReduced),
         "the year built needs the floor area"},
    };
    for (const Case& c : cases) {
        const Ran ran = run({c.args});
        std::string what;
        for (std::size_t i = 0; i < 6 && i < c.args.size(); ++i) what += printable(c.args[i]) + ' ';
        EXPECT_EQ(ran.status, 2) << what << ": " << ran.err;
        EXPECT_NE(ran.err.find(c.err), std::string::npos) << what << ": " << printable(ran.err);
        EXPECT_EQ(ran.err.find_first_of("\x1B\x07"), std::string::npos) << what;
        EXPECT_EQ(ran.out, "") << what;
    }
    EXPECT_EQ(dir.entries(), (std::vector<std::string>{"negative.kjy"}));
}

TEST(CalcLaw, OriginalRulesAreTheDefaultAndPrintAsBefore) {
    for (const char* format : {"table", "csv", "json"}) {
        const Ran chosen = run({with({"--rules", "original", "--format", format})});
        const Ran plain = run({with({"--format", format})});
        EXPECT_EQ(chosen.status, 0) << chosen.err;
        EXPECT_EQ(chosen.out, plain.out) << format;
    }
    // The CSV of the original rules gains no column; its JSON names the rules and nothing more.
    EXPECT_EQ(lines(run({with({"--format", "csv"})}).out).front(), "scenario,gain,revenue,expenses,tax,netProceeds");
}

TEST(CalcLaw, BatchLinesAreTheSingleCasesWithRefusalsInPlace) {
    const std::vector<std::string> options = {"--acquired", "2016-01-01", "--sold", "2026-06-30"};
    const std::string input = "0\t70000\t0\t2500\t0\n0\t-5\n0\t50000\t0\t1500\t0\n";
    const auto batch = [&](const char* format) {
        const InputFile in(input);
        Launch launch{law(with(options, {"--batch", "--format", format}), {})};
        launch.input = in.fd();
        return run(launch);
    };

    const Ran json = batch("json");
    EXPECT_EQ(json.status, 1);
    const std::string refused = "text 2: the revenue must be from 0 to 1000000000000 (thousand yen)";
    EXPECT_EQ(json.err, "quovel-calc: line 2: " + refused + "\n");
    auto single = [&](const std::vector<std::string>& texts, const char* format) {
        std::vector<std::string> args = options;
        args.insert(args.end(), {"--format", format});
        return run({law(args, texts)}).out;
    };
    EXPECT_EQ(json.out, single(kReduced, "json") + "{\"error\":\"" + refused + "\"}\n" + single(kSmall, "json"));

    // CSV: the refused line fills every column, so the rows stay aligned under the header.
    const auto csv = lines(batch("csv").out);
    ASSERT_EQ(csv.size(), 1u + 4 + 1 + 4);
    EXPECT_EQ(csv[0], "case,scenario,gain,revenue,expenses,tax,netProceeds,"
                      "specialDeduction,taxableGain,incomeTax,residentTax,applies,reason,appliesFrom");
    EXPECT_EQ(csv[3], "1,ReducedRate,64000,70000,2500,4831.4,62668.6,30000,34000,3471.4,1360,false,"
                      "held 10 years or less at 1 January,2027-01-01");
    EXPECT_EQ(std::count(csv[5].begin(), csv[5].end(), ','), std::count(csv[0].begin(), csv[0].end(), ',')) << csv[5];
    EXPECT_EQ(csv[5].rfind("2,\"{\"\"error\"\":\"\"text 2: ", 0), 0u) << csv[5];
}
}  // namespace
}  // namespace quovel
