// SPDX-License-Identifier: GPL-3.0-or-later
// The case details: their line after the five texts, what a five-token reader makes of it,
// damaged lines, keys of later versions, and how the document takes a change.

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "document/case_file.h"
#include "document/detail_table.h"
#include "document/transitions.h"
#include "fixtures.h"

namespace quovel {
namespace {

using testing::readBytes;
using testing::TempDir;
using testing::Texts;
using testing::textsOf;
using testing::writeBytes;

constexpr Yen k = 1000;  // yen per thousand

Date date(const char* iso) { return parseIsoDate(iso).value(); }

CaseDetails allDetails() {
    CaseDetails d;
    d.acquired = date("2012-04-01");
    d.sold = date("2026-03-31");
    d.movedIn = date("2012-05-01");
    d.buildingCost = 12000;
    d.structure = Structure::ReinforcedConcrete;
    return d;
}

// The original program's reader: the first five blank-separated tokens, nothing after them.
Texts fiveTokens(const std::string& bytes, Texts before) {
    std::istringstream in(bytes);
    for (std::string& text : before) {
        std::string token;
        if (!(in >> token)) break;
        text = token.substr(0, kMaxTextBytes);
    }
    return before;
}

const Texts kBefore = {"a", "b", "c", "d", "e"};

// A value of each type as the file writes it.
std::string_view sampleOf(DetailType type) {
    switch (type) {
    case DetailType::Date: return "2020-02-29";
    case DetailType::Thousands: return "1200";
    case DetailType::Number: return "7";
    case DetailType::Area: return "120.5";
    case DetailType::Flag: return "1";
    case DetailType::Rate: return "0.8";
    case DetailType::Structure: return "rc";
    case DetailType::AcquiredBy: return "gift";
    case DetailType::HomeClass: return "zeh";
    case DetailType::Owners: return "1/2[income=100],1/2";
    case DetailType::Claimed: return "36-2:2026";
    }
    return {};
}

// Each row of the table reads, writes back in its own place and makes the details non-empty:
// a row whose reader and writer disagree, or that empty() or ownEntries() forgets, fails here.
TEST(CaseDetails, EveryRowOfTheTableRoundTripsInItsPlace) {
    CaseDetails all;
    std::string expected(kDetailsPrefix);
    for (const DetailRow& row : detailRows()) {
        SCOPED_TRACE(std::string(row.key));
        CaseDetails one;
        ASSERT_TRUE(row.read(one, sampleOf(row.type)));
        EXPECT_FALSE(one.empty());
        EXPECT_EQ(row.write(one), std::string(sampleOf(row.type)));
        ASSERT_TRUE(row.read(all, sampleOf(row.type)));
        expected += (expected.size() > kDetailsPrefix.size() ? ";" : "") + std::string(row.key) + "=" +
                    std::string(sampleOf(row.type));
    }
    EXPECT_EQ(detailsLine(all), expected + "\n");
    EXPECT_EQ(parseDetailsToken(expected), all);

    OwnerDetails every{.share = {1, 2}};
    std::string own = "1/2";
    for (const OwnerRow& row : ownerRows()) {
        SCOPED_TRACE(std::string(row.key));
        const std::string_view value = row.type == DetailType::Flag ? "0" : sampleOf(row.type);
        OwnerDetails one;
        ASSERT_TRUE(row.read(one, value));
        EXPECT_TRUE(one.ownEntries());
        ASSERT_TRUE(row.read(every, value));
        own += (own.size() == 3 ? "[" : "+") + std::string(row.key) + "=" + std::string(value);
    }
    CaseDetails owned;
    owned.owners = {every, {.share = {1, 2}}};
    EXPECT_EQ(detailsLine(owned), std::string(kDetailsPrefix) + "owners=" + own + "],1/2\n");
}

TEST(CaseDetails, LineHoldsKnownKeysInOrderThenTheOthers) {
    CaseDetails unknownOnly;
    unknownOnly.unknown = {{"future", "1"}, {"x.y", "a=b"}};
    CaseDetails mixed = allDetails();
    mixed.unknown = {{"future", "1"}};
    CaseDetails soldOnly;
    soldOnly.sold = date("2027-01-01");
    CaseDetails situation;
    situation.movedOut = date("2024-03-01");
    situation.relatedBuyer = true;
    situation.claimedIn = 2024;
    situation.claimed = {{Provision::Replacement, 2026}, {Provision::LossSpecific, 2023}};
    situation.noSpecialDeduction = true;
    situation.owners = {{.share = {1, 2}}, {.share = {1, 2}}};
    situation.acquiredBy = AcquiredBy::Inheritance;
    situation.inherited = date("2023-05-31");
    situation.inheritanceTax = 5000;
    situation.vacantHome = true;
    situation.heirs = 3;
    // Co-owners with entries of their own; a key of a later version's kept in its owner's place.
    CaseDetails ownOwners;
    ownOwners.owners = {
        {.share = {1, 3}, .acquired = date("2010-04-01"), .movedIn = date("2010-05-01"), .movedOut = date("2024-03-01"),
         .claimedIn = 2023, .noSpecialDeduction = false, .acquiredBy = AcquiredBy::Gift, .unknown = {{"future", "x-1"}}},
        {.share = {1, 3}},
        {.share = {1, 3}, .noSpecialDeduction = true}};
    CaseDetails ownLoans;
    ownLoans.owners = {{.share = {1, 2}, .totalIncome = 6000, .taxableIncome = 5000, .loanBalance = 40000, .replacementLoan = false},
                       {.share = {1, 2}, .replacementLoan = true}};
    CaseDetails ownHomeLoans;
    ownHomeLoans.owners = {{.share = {1, 2}, .loanAmount = 20000, .loanRate = "1.25", .loanYears = 30, .incomeTax = 250},
                           {.share = {1, 2}, .loanYears = 20}};
    CaseDetails answer;
    answer.designatedCity = true;
    answer.replacementLoan = true;
    answer.loanBalance = 45000;
    answer.taxableIncome = 6000;
    // The building's cost from the standard construction price.
    CaseDetails standardPrice;
    standardPrice.structure = Structure::Wood;
    standardPrice.buildingBuilt = 1995;
    standardPrice.buildingArea = 12050;
    standardPrice.boughtUsed = true;
    CaseDetails wholeArea;
    wholeArea.buildingArea = 8507;
    CaseDetails move;
    move.newHomeMovedIn = *parseIsoDate("2026-04-01");
    move.newHomeClass = HomeClass::Zeh;
    move.newHomeExisting = true;
    move.newHomeFamily = true;
    move.loanAmount = 40000;
    move.loanRate = "0.8";
    move.loanYears = 35;
    move.incomeTax = 300;
    const std::pair<CaseDetails, const char*> cases[] = {
        {move,
         "quovel:newHome.movedIn=2026-04-01;newHome.class=zeh;newHome.existing=1;newHome.family=1;loanAmount=40000;"
         "loanRate=0.8;loanYears=35;incomeTax=300\n"},
        {standardPrice, "quovel:structure=wood;built=1995;area=120.5;boughtUsed=1\n"},
        {wholeArea, "quovel:area=85.07\n"},
        {ownOwners,
         "quovel:owners=1/3[acquired=2010-04-01+movedIn=2010-05-01+movedOut=2024-03-01+claimedIn=2023+noDeduction=0+"
         "acquiredBy=gift+future=x-1],1/3,1/3[noDeduction=1]\n"},
        {ownLoans, "quovel:owners=1/2[income=6000+taxableIncome=5000+loanBalance=40000+replacementLoan=0],1/2[replacementLoan=1]\n"},
        {ownHomeLoans, "quovel:owners=1/2[loanAmount=20000+loanRate=1.25+loanYears=30+incomeTax=250],1/2[loanYears=20]\n"},
        {answer, "quovel:designatedCity=1;replacementLoan=1;loanBalance=45000;taxableIncome=6000\n"},
        {situation,
         "quovel:movedOut=2024-03-01;relatedBuyer=1;claimedIn=2024;claimed=36-2:2026,41-5-2:2023;noDeduction=1;owners=1/2,1/2;acquiredBy=inheritance;"
         "inherited=2023-05-31;inheritanceTax=5000;vacantHome=1;heirs=3\n"},
        {CaseDetails{}, ""},
        {allDetails(), "quovel:acquired=2012-04-01;sold=2026-03-31;movedIn=2012-05-01;building=12000;structure=rc\n"},
        {soldOnly, "quovel:sold=2027-01-01\n"},
        {unknownOnly, "quovel:future=1;x.y=a=b\n"},
        {mixed, "quovel:acquired=2012-04-01;sold=2026-03-31;movedIn=2012-05-01;building=12000;structure=rc;future=1\n"},
    };
    for (const auto& [details, line] : cases) {
        EXPECT_EQ(detailsLine(details), line);
        if (details.empty()) continue;
        const std::string token(line, std::string(line).size() - 1);
        EXPECT_EQ(parseDetailsToken(token), details) << token;
    }
}

TEST(CaseDetails, DamagedTokensAreRefusedWhole) {
    const std::string cases[] = {
        "quovel:acquired",                         // no value
        "quovel:=2012-04-01",                      // no key
        "quovel:acquired=2026-02-30",              // no such day
        "quovel:acquired=",                        // a known key without its value
        "quovel:structure=glass",
        "quovel:building=-1",
        "quovel:building=1e3",
        "quovel:building=1234567890123",           // beyond the largest amount
        "quovel:sold=2026-01-01;sold=2026-01-02",  // given twice
        "quovel:future=1;future=2",
        "quovel:sold=2026-01-01;;future=1",        // an empty entry
        "quovel:sold=2026-01-01;",
        "quovel:k\xC3\xA9y=1",                     // a key of other characters
        "quovel:future=" + std::string(kMaxDetailsBytes, 'x'),
        "quovel:relatedBuyer=0",                   // a flag is written only when set
        "quovel:owners=1/2,",
        "quovel:owners=1/5,1/5,1/5,1/5,1/5",       // at most four owners
        "quovel:acquiredBy=theft",
        "quovel:heirs=0",
        "quovel:claimedIn=20245",
        "quovel:built=0",
        "quovel:area=12.345",                      // at most two decimals
        "quovel:area=12.",
        "quovel:area=.5",
        "quovel:area=1e3",
        "quovel:area=12345678",                    // beyond 7 digits
        "quovel:boughtUsed=0",
        "quovel:claimed=37:2025",
        "quovel:claimed=36-2:2025,",
        "quovel:claimed=36-2",
        "quovel:owners=1/2[],1/2",                       // brackets without entries
        "quovel:owners=1/2[acquired=2010-04-01,1/2",     // not closed
        "quovel:owners=1/2[acquired=2010-02-30],1/2",    // an owner's day that does not exist
        "quovel:owners=1/2[noDeduction=2],1/2",
        "quovel:owners=1/2[claimedIn=0],1/2",
        "quovel:owners=1/2[acquired=2010-04-01+acquired=2011-04-01],1/2",
        "quovel:owners=1/2[future],1/2",                 // not key=value
        "quovel:owners=1/2[future=a]b],1/2",
        "quovel:owners=[acquired=2010-04-01]",           // no share
        "quovel:newHome.class=palace",
        "quovel:loanRate=1.2.3",
        "quovel:loanRate=-1",
        "quovel:loanYears=0",
        "quovel:owners=1/2[replacementLoan=2],1/2",
        "quovel:owners=1/2[income=-1],1/2",
        "quovel:owners=1/2[loanBalance=1.5],1/2",
        "quovel:owners=1/2[loanRate=1.2.3],1/2",
        "quovel:owners=1/2[loanYears=0],1/2",
        "quovel:owners=1/2[loanAmount=-5],1/2",
    };
    for (const std::string& token : cases) {
        EXPECT_TRUE(isDetailsToken(token)) << token;
        EXPECT_FALSE(parseDetailsToken(token).has_value()) << token;
    }
    // "quovel:" alone fits a field: it is a text, not a details line.
    EXPECT_FALSE(isDetailsToken("quovel:"));
    EXPECT_FALSE(isDetailsToken("8000"));
}

TEST(CaseDetails, EachOwnerTakesTheCaseWhereHeHasNoEntryOfHisOwn) {
    CaseDetails d = allDetails();
    d.noSpecialDeduction = true;
    d.claimedIn = 2024;
    d.owners = {{.share = {1, 2}},
                {.share = {1, 2}, .acquired = date("2022-04-01"), .noSpecialDeduction = false, .acquiredBy = AcquiredBy::Gift}};
    const std::vector<Owner> owners = ownersOf(d, date("2026-12-20"));
    ASSERT_EQ(owners.size(), 2u);
    EXPECT_EQ(owners[0].share, (Share{1, 2}));
    EXPECT_EQ(owners[0].details.acquired, date("2012-04-01"));
    EXPECT_TRUE(owners[0].details.noSpecialDeduction);
    EXPECT_EQ(owners[0].details.acquiredBy, AcquiredBy::Purchase);
    EXPECT_EQ(owners[1].details.acquired, date("2022-04-01"));
    EXPECT_FALSE(owners[1].details.noSpecialDeduction);  // his "no" stands against the case's "yes"
    EXPECT_EQ(owners[1].details.acquiredBy, AcquiredBy::Gift);
    EXPECT_EQ(owners[1].details.movedIn, date("2012-05-01"));  // the rest is the case's
    EXPECT_EQ(owners[1].details.claimedIn, 2024);
    EXPECT_EQ(owners[1].details.sold, date("2026-03-31"));
    EXPECT_TRUE(ownersOf(allDetails(), date("2026-12-20")).empty());
}

// Income and loans are each owner's own. Two halves of a home sold at a loss of 31,000 with the
// case's loan of 50,000: each owner's limit is his half of the loan less his half of the price
// (25,000 - 15,000), 20,000 for the whole home, and the case's 10,000 of income is offset once.
TEST(CaseDetails, EachOwnersLossIsSetAgainstHisOwnLoanAndIncome) {
    const SaleAmounts amounts{10'000 * k, 30'000 * k, 60'000 * k, 1'000 * k, 0};
    const auto household = [&](const char* token) {
        const auto d = parseDetailsToken(token);
        EXPECT_TRUE(d.has_value()) << token;
        const HouseholdOutcome out = computeHousehold(RuleSetId::Current, amounts, ownersOf(d.value_or(CaseDetails{}), date("2026-06-30")));
        EXPECT_TRUE(std::holds_alternative<HouseholdResult>(out)) << token;
        return std::get<HouseholdResult>(out);
    };
    const HouseholdResult caseLoan =
        household("quovel:acquired=2010-01-01;sold=2026-06-30;owners=1/2,1/2;loanBalance=50000;taxableIncome=8000");
    const struct {
        Yen offset, carried;
        bool taxSaved;
        std::size_t notes;
    } expected[] = {{10'000 * k, 0, true, 1}, {0, 10'000 * k, false, 2}};
    Yen usable = 0;
    for (std::size_t i = 0; i < 2; ++i) {
        const LossRelief& l = caseLoan.owners[i].loss.value();
        EXPECT_EQ(l.amount, 15'500 * k) << i;
        EXPECT_EQ(l.provision, LossProvision::LoanBalance) << i;
        EXPECT_EQ(l.offsetThisYear, expected[i].offset) << i;
        EXPECT_EQ(l.carryForward, expected[i].carried) << i;
        EXPECT_EQ(l.taxSaved.has_value(), expected[i].taxSaved) << i;
        ASSERT_EQ(l.notes.size(), expected[i].notes) << i;
        EXPECT_EQ(l.notes[0].ja, "住宅ローン残高は共有者ごとの入力がないため全体の残高を持分1/2で按分");
        usable += l.offsetThisYear + l.carryForward;
    }
    EXPECT_EQ(usable, 20'000 * k);

    // Their own entries: the first's loan holds his whole loss, the second's is under his part of the price.
    const HouseholdResult own = household(
        "quovel:acquired=2010-01-01;sold=2026-06-30;owners=1/2[loanBalance=40000+income=6000+taxableIncome=5000],"
        "1/2[loanBalance=10000+income=3000];loanBalance=50000;taxableIncome=8000");
    const LossRelief& first = own.owners[0].loss.value();
    EXPECT_EQ(first.offsetThisYear, 6'000 * k);
    EXPECT_EQ(first.carryForward, 9'500 * k);
    EXPECT_TRUE(first.notes.empty());
    const LossRelief& second = own.owners[1].loss.value();
    EXPECT_FALSE(second.provision.has_value());
    EXPECT_EQ(second.reason.en, "the loan balance is not above the revenue");
}

// The new home and its loan's terms are the case's; the loan amount is each owner's own. Halves
// of a gain of 8,000 thousand, each 812,600 of tax when the deduction is declined: a loan of
// 39,000 at 0 % over 39 years gives 3,003,000 of credit, one of 19,500 gives 1,501,500, so the
// first nets -2,190,400 and the second -688,900. Without a loan of his own an owner keeps the
// deduction and nets 0; a sole borrower takes the case's loan (the sole owner's -1,377,800).
TEST(CaseDetails, EachOwnersMoveTakesHisOwnLoan) {
    const struct {
        const char* name;
        const char* owners;
        std::vector<bool> ownLoan;
        Yen totalNet;
    } cases[] = {
        {"both with their own loans", "owners=1/2[loanAmount=39000],1/2[loanAmount=19500+incomeTax=300]", {true, true}, -2'879'300},
        {"only the second has his own", "owners=1/2,1/2[loanAmount=19500+incomeTax=300]", {false, true}, -688'900},
        {"only the case's loan, two owners", "owners=1/2,1/2", {false, false}, 0},
        {"only the case's loan, one owner", "owners=1/1", {true}, -1'377'800},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string token = std::string("quovel:acquired=2010-04-01;sold=2026-03-31;movedIn=2010-05-01;") + c.owners +
                                  ";newHome.movedIn=2025-12-20;newHome.class=certified;loanAmount=39000;loanRate=0;"
                                  "loanYears=39;incomeTax=300";
        const auto d = parseDetailsToken(token);
        ASSERT_TRUE(d.has_value());
        const std::vector<OwnerMove> owners = ownerMovesOf(*d, date("2026-06-30"));
        ASSERT_EQ(owners.size(), c.ownLoan.size());
        for (std::size_t i = 0; i < owners.size(); ++i) EXPECT_EQ(owners[i].ownLoan, c.ownLoan[i]) << i;
        const auto out = computeHouseholdMove(RuleSetId::Current, {0, 50'000 * k, 40'000 * k, 2'000 * k, 0}, owners);
        ASSERT_TRUE(std::holds_alternative<HouseholdMove>(out)) << std::get<SaleError>(out).message.en;
        EXPECT_EQ(std::get<HouseholdMove>(out).totalNet, c.totalNet);
    }
    EXPECT_TRUE(ownerMovesOf(*parseDetailsToken("quovel:owners=1/2,1/2"), date("2026-06-30")).empty());  // no new home
}

TEST(CaseDetails, SaleDetailsCarryTheDayAsked) {
    const Date today = date("2026-12-20");
    EXPECT_EQ(saleDetails(CaseDetails{}, today).sold, std::nullopt);  // a sale on the day asked
    EXPECT_EQ(saleDetails(CaseDetails{}, today).askedOn, today);
    const SaleDetails s = saleDetails(allDetails(), today);
    EXPECT_EQ(s.sold, date("2026-03-31"));
    EXPECT_EQ(s.acquired, date("2012-04-01"));
    EXPECT_EQ(s.movedIn, date("2012-05-01"));
    EXPECT_EQ(s.buildingCost, Exact{12'000 * k});
    EXPECT_EQ(s.structure, Structure::ReinforcedConcrete);
    CaseDetails inherited;
    inherited.acquiredBy = AcquiredBy::Inheritance;
    inherited.inherited = date("2023-05-31");
    inherited.inheritanceTax = 5000;
    inherited.noSpecialDeduction = true;
    const SaleDetails i = saleDetails(inherited, today);
    EXPECT_EQ(i.acquiredBy, AcquiredBy::Inheritance);
    EXPECT_EQ(i.inherited, date("2023-05-31"));
    EXPECT_EQ(i.inheritanceTaxAddition, Exact{5'000 * k});
    EXPECT_TRUE(i.noSpecialDeduction);
    EXPECT_FALSE(i.share.has_value());
    CaseDetails loss;
    loss.designatedCity = true;
    loss.replacementLoan = true;
    loss.loanBalance = 45000;
    loss.taxableIncome = 6000;
    const SaleDetails l = saleDetails(loss, today);
    EXPECT_TRUE(l.designatedCity);
    EXPECT_TRUE(l.loss.replacementLoan);
    EXPECT_EQ(l.loss.loanBalance, Exact{45'000 * k});
    EXPECT_EQ(l.loss.taxableIncome, Exact{6'000 * k});
    CaseDetails table;
    table.buildingBuilt = 1995;
    table.buildingArea = 8537;
    table.boughtUsed = true;
    const SaleDetails t = saleDetails(table, today);
    EXPECT_EQ(t.buildingBuilt, 1995);
    EXPECT_EQ(t.buildingArea, Exact{8'537});  // hundredths of a square metre
    EXPECT_TRUE(t.boughtUsed);
}

// ---- In the case file ----

struct DetailsFile {
    const char* what;
    Texts texts;
};

TEST(CaseFileDetails, WrittenAfterTheFiveLinesAndInvisibleToAFiveTokenReader) {
    const DetailsFile cases[] = {
        {"the example", testing::kExampleTexts},
        {"a blank inside a text makes six tokens", {"1 000", "2", "3", "4", "5"}},
        {"double-byte texts", {"\x82\x52\x90\xe7", "1", "2", "3", "4"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        CaseDocument plain, detailed;
        plain.preconditions = detailed.preconditions = testing::texts(c.texts);
        detailed.details = allDetails();
        ASSERT_EQ(writeCaseFile(plain, dir.file("plain.kjy")), CaseFileResult::Succeeded);
        ASSERT_EQ(writeCaseFile(detailed, dir.file("detailed.kjy")), CaseFileResult::Succeeded);
        const std::string plainBytes = readBytes(dir.file("plain.kjy"));
        const std::string detailedBytes = readBytes(dir.file("detailed.kjy"));
        EXPECT_EQ(detailedBytes, plainBytes + detailsLine(allDetails()));
        EXPECT_EQ(fiveTokens(detailedBytes, kBefore), fiveTokens(plainBytes, kBefore));

        // Quovel reads both back; the file without details replaces the details the case had.
        CaseDocument reader = testing::usedDocument();
        ASSERT_EQ(readCaseFile(reader, dir.file("detailed.kjy")), CaseFileResult::Succeeded);
        EXPECT_EQ(reader.details, allDetails());
        EXPECT_FALSE(reader.detailsIgnored);
        const Texts texts = textsOf(reader.preconditions);
        ASSERT_EQ(readCaseFile(reader, dir.file("plain.kjy")), CaseFileResult::Succeeded);
        EXPECT_EQ(textsOf(reader.preconditions), texts);
        EXPECT_TRUE(reader.details.empty());
        EXPECT_FALSE(reader.modified);
    }
}

TEST(CaseFileDetails, ACaseWithoutDetailsStaysFiveLinesByteForByte) {
    TempDir dir;
    const std::string path = dir.file("case.kjy");
    writeBytes(path, testing::kExampleFile + detailsLine(allDetails()));
    CaseDocument doc;
    ASSERT_EQ(readCaseFile(doc, path), CaseFileResult::Succeeded);
    detailsEdited(doc, CaseDetails{});  // every detail cleared in the window
    ASSERT_EQ(writeCaseFile(doc, path), CaseFileResult::Succeeded);
    EXPECT_EQ(readBytes(path), testing::kExampleFile);
}

struct ReadDetails {
    const char* what;
    std::string bytes;
    Texts texts;  // into a document that held kBefore
    CaseDetails details;
    bool ignored;
};

TEST(CaseFileDetails, ReadsTheDetailsWhereverTheTextsEnd) {
    const std::string line = detailsLine(allDetails());
    const std::string example = testing::kExampleFile;
    const ReadDetails cases[] = {
        {"five empty texts: the details are no text", "\n\n\n\n\n" + line, kBefore, allDetails(), false},
        {"three texts, then the details", "1\n2\n3\n" + line, {"1", "2", "3", "d", "e"}, allDetails(), false},
        {"CR LF line ends", "1\r\n2\r\n3\r\n4\r\n5\r\n" + line.substr(0, line.size() - 1) + "\r\n",
         {"1", "2", "3", "4", "5"}, allDetails(), false},
        {"a sixth token of someone else's is ignored as ever", example + "hello\n", testing::kExampleTexts, {}, false},
        {"a damaged line keeps the texts and is ignored", example + "quovel:acquired=2026-02-30\n",
         testing::kExampleTexts, {}, true},
        {"a damaged line among the texts", "1\n2\nquovel:sold\n", {"1", "2", "c", "d", "e"}, {}, true},
        {"a line too long to be ours", example + "quovel:x=" + std::string(kMaxDetailsBytes, 'y'),
         testing::kExampleTexts, {}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const std::string path = dir.file("case.kjy");
        writeBytes(path, c.bytes);
        CaseDocument doc = testing::usedDocument();
        doc.details.structure = Structure::Wood;  // replaced by whatever the file holds
        ASSERT_EQ(readCaseFile(doc, path), CaseFileResult::Succeeded);
        EXPECT_EQ(textsOf(doc.preconditions), c.texts);
        EXPECT_EQ(doc.details, c.details);
        EXPECT_EQ(doc.detailsIgnored, c.ignored);
    }
}

TEST(CaseFileDetails, KeysOfLaterVersionsAreWrittenBackUnchanged) {
    TempDir dir;
    const std::string path = dir.file("case.kjy");
    writeBytes(path, testing::kExampleFile + "quovel:future=%E2%9C%93;sold=2026-03-31;x.y=a=b\n");
    CaseDocument doc;
    ASSERT_EQ(readCaseFile(doc, path), CaseFileResult::Succeeded);
    EXPECT_EQ(doc.details.sold, date("2026-03-31"));
    CaseDetails edited = doc.details;
    edited.acquired = date("2012-04-01");
    detailsEdited(doc, edited);
    ASSERT_EQ(writeCaseFile(doc, path), CaseFileResult::Succeeded);
    // Ours come first, in our order; the others keep their values and their order.
    EXPECT_EQ(readBytes(path), testing::kExampleFile + "quovel:acquired=2012-04-01;sold=2026-03-31;future=%E2%9C%93;x.y=a=b\n");
}

TEST(CaseFileDetails, ALineThatCannotBeReadIsSavedBackAsItWasUntilADetailIsEdited) {
    const struct {
        const char* what;
        std::string line;  // after the example's five lines
    } cases[] = {
        {"a date this version cannot read", "quovel:acquired=2026-02-30;later=1"},
        {"an entry that is no key=value", "quovel:sold;building=12000"},
        {"longer than this version reads", "quovel:x=" + std::string(kMaxDetailsBytes, 'y')},
        {"longer than the part that is scanned", "quovel:x=" + std::string(kDetailsScanBytes + kMaxDetailsBytes, 'z')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const std::string path = dir.file("case.kjy");
        writeBytes(path, testing::kExampleFile + c.line + "\n");
        CaseDocument doc;
        ASSERT_EQ(readCaseFile(doc, path), CaseFileResult::Succeeded);
        EXPECT_TRUE(doc.detailsIgnored);
        ASSERT_EQ(writeCaseFile(doc, path), CaseFileResult::Succeeded);
        EXPECT_EQ(readBytes(path), testing::kExampleFile + c.line + "\n");

        EXPECT_EQ(detailsEdited(doc, CaseDetails{}), DetailsEdit::Unchanged);
        EXPECT_EQ(detailsEdited(doc, allDetails()), DetailsEdit::UnreadReplaced);
        EXPECT_EQ(detailsEdited(doc, CaseDetails{}), DetailsEdit::Changed);  // said once
        ASSERT_EQ(writeCaseFile(doc, path), CaseFileResult::Succeeded);
        EXPECT_EQ(readBytes(path), testing::kExampleFile);
    }
}

TEST(CaseFileDetails, AFailedReadKeepsTheDetails) {
    CaseDocument doc;
    doc.details = allDetails();
    EXPECT_EQ(readCaseFile(doc, "/no/such/case.kjy"), CaseFileResult::Failed);
    EXPECT_EQ(doc.details, allDetails());
}

// ---- The document ----

TEST(CaseDocumentDetails, OnlyARealChangeMarksTheCaseAndANewCaseClearsThem) {
    CaseDocument doc;
    detailsEdited(doc, CaseDetails{});
    EXPECT_FALSE(doc.modified);
    detailsEdited(doc, allDetails());
    EXPECT_TRUE(doc.modified);
    EXPECT_EQ(doc.details, allDetails());

    saveSucceeded(doc, "/somewhere/case.kjy");
    detailsEdited(doc, allDetails());
    EXPECT_FALSE(doc.modified);
    CaseDetails other = allDetails();
    other.unknown = {{"future", "1"}};
    detailsEdited(doc, other);
    EXPECT_TRUE(doc.modified);

    doc.detailsIgnored = true;
    startNewCase(doc);
    EXPECT_TRUE(doc.details.empty());
    EXPECT_FALSE(doc.detailsIgnored);
    EXPECT_FALSE(doc.modified);
}

}  // namespace
}  // namespace quovel
