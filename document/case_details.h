// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The optional details of a case (dates, the building) and their line in the case file.
//
// The line follows the five texts only when there are details, as one token without blanks:
//     quovel:acquired=2012-04-01;sold=2026-03-31;movedIn=2012-05-01;building=12000;structure=rc
// Its keys, their order and values are the rows of the details' table (document/detail_table.h).
// A co-owner who differs from the case has his own entries after his share, in brackets (the
// table's owner rows; others kept as read):
//     owners=1/2[acquired=2010-04-01+movedIn=2010-05-01+noDeduction=0],1/2
// so a reader that takes five tokens still reads the same five texts. Keys this version does
// not know are kept, value for value, and written back.

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/home_loan_credit.h"
#include "engine/move.h"
#include "engine/owners.h"
#include "engine/sale_tax.h"

namespace quovel {

struct DetailEntry {
    std::string key;
    std::string value;
    bool operator==(const DetailEntry&) const = default;
};

// One co-owner: his share and, where he differs from the case, his own dates and conditions.
struct OwnerDetails {
    Share share{};
    std::optional<Date> acquired{};
    std::optional<Date> movedIn{};
    std::optional<Date> movedOut{};
    std::optional<int> claimedIn{};
    std::optional<bool> noSpecialDeduction{};
    std::optional<AcquiredBy> acquiredBy{};
    // What the loss provisions take, his own (thousands of yen).
    std::optional<std::int64_t> totalIncome{};
    std::optional<std::int64_t> taxableIncome{};
    std::optional<std::int64_t> loanBalance{};
    std::optional<bool> replacementLoan{};
    // His own loan on the new home, over the case's entries (thousands of yen, percent).
    std::optional<std::int64_t> loanAmount{};
    std::optional<std::string> loanRate{};
    std::optional<int> loanYears{};
    std::optional<std::int64_t> incomeTax{};
    std::vector<DetailEntry> unknown{};  // his entries this version does not know, in the order read

    bool ownEntries() const;  // anything besides the share
    bool operator==(const OwnerDetails&) const = default;
};

struct CaseDetails {
    std::optional<Date> acquired;
    std::optional<Date> sold;
    std::optional<Date> movedIn;
    std::optional<std::int64_t> buildingCost;  // thousands of yen, part of the acquisition cost
    std::optional<Structure> structure;
    // Without a building cost: what the standard construction price needs.
    std::optional<int> buildingBuilt;          // the year
    std::optional<std::int64_t> buildingArea;  // hundredths of a square metre
    bool boughtUsed = false;
    // The conditions of the home-sale provisions.
    std::optional<Date> movedOut;
    bool relatedBuyer = false;
    std::optional<int> claimedIn;               // a year
    std::vector<Claimed> claimed;               // earlier sales' provisions: claimed=36-2:2026,41-5:2025
    bool noSpecialDeduction = false;
    // The co-owners, summing to 1; none for a sole owner.
    std::vector<OwnerDetails> owners;
    // Inherited and gifted homes.
    std::optional<AcquiredBy> acquiredBy;
    std::optional<Date> inherited;
    std::optional<std::int64_t> inheritanceTax;  // thousands of yen, added to the cost
    bool vacantHome = false;
    std::optional<int> heirs;
    // Where the seller lives, and what the loss provisions need.
    bool designatedCity = false;
    bool replacementLoan = false;
    std::optional<std::int64_t> loanBalance;    // thousands of yen
    std::optional<std::int64_t> taxableIncome;  // thousands of yen
    // The new home bought with a loan, for the move as a whole.
    std::optional<Date> newHomeMovedIn;
    std::optional<HomeClass> newHomeClass;
    bool newHomeExisting = false;
    bool newHomeFamily = false;
    std::optional<std::int64_t> loanAmount;  // thousands of yen
    std::optional<std::string> loanRate;     // percent a year, as written ("0.8")
    std::optional<int> loanYears;
    std::optional<std::int64_t> incomeTax;   // thousands of yen, each year's before the credit
    std::vector<DetailEntry> unknown;          // in the order read

    bool empty() const;
    bool operator==(const CaseDetails&) const = default;
};

inline constexpr std::string_view kDetailsPrefix = "quovel:";
// The longest details line, for the reader and the writer alike: longer than any text a field
// holds, so no field's token is taken for it, and room for four owners with every entry.
inline constexpr std::size_t kMaxDetailsBytes = 16 * 1024;
// A details line is looked for only where a case file could have put it.
inline constexpr std::size_t kDetailsScanBytes = 64 * 1024;

// The line with its line feed, or nothing when there are no details.
std::string detailsLine(const CaseDetails& details);

// A token that is meant as the details line: the prefix and more than a field could hold.
bool isDetailsToken(std::string_view token);

// The details of such a token; none when it is damaged (an entry that is not key=value, a key
// given twice, a known key whose value this version cannot read, longer than maxBytes).
std::optional<CaseDetails> parseDetailsToken(std::string_view token, std::size_t maxBytes = kMaxDetailsBytes);

// A damaged details token longer than this is not kept for the next save.
inline constexpr std::size_t kMaxUnreadDetailsBytes = 1 << 20;

// What a case file holds besides its texts.
struct FoundDetails {
    int textTokens = Preconditions::kFieldCount;  // how many of the first tokens are texts
    CaseDetails details;
    bool damaged = false;  // there was a details line, and it was ignored
    std::string unread;    // that line's token as it was (none after a read error, or too long)
};

// Scans the file open on fd from its start for the first details token, in the first 64 KiB;
// the tokens before it are the texts. A read error counts as a damaged line.
FoundDetails findDetails(int fd);

// The details as the computation takes them, asked on the given day (an unset sale date is a
// sale on it). The owners' shares are not among them: each owner's computation gets his own.
SaleDetails saleDetails(const CaseDetails& details, Date askedOn);

// Each co-owner as the household's computation takes him: the case's details with his own
// entries in their place. Income is a person's own: the case's total income (the first text)
// and taxable income are the first owner's, and a later owner without his own has none
// offset. The case's loan balance is the whole home's: an owner without his own takes his
// part by his share. Empty for a sole owner.
std::vector<Owner> ownersOf(const CaseDetails& details, Date askedOn);

// The same over details the caller has put together (quovel-calc: the file's with the
// command line's in their place).
std::vector<Owner> ownersOver(const std::vector<OwnerDetails>& owners, const SaleDetails& shared);

// A floor area as the window and the file write it, "120.5": up to 7 digits and 2 decimals,
// in hundredths of a square metre.
std::optional<std::int64_t> parseArea(std::string_view text);

// The new home the details describe; none without its moved-in date.
std::optional<NewHome> newHomeOf(const CaseDetails& details);

// Each co-owner's part of the move (owners as ownersOf or ownersOver give them, kept their
// entries): the home with his own loan entries over the case's. An owner without his own loan
// amount has no credit, unless no owner has one and there is only one. The case's income tax
// is the first owner's; a later owner without his own has it worked from his taxable income.
std::vector<OwnerMove> ownerMovesOver(const std::vector<Owner>& owners, const std::vector<OwnerDetails>& kept,
                                      const NewHome& home);
// The same for the case; empty without a new home or co-owners.
std::vector<OwnerMove> ownerMovesOf(const CaseDetails& details, Date askedOn);

// Whole thousands of yen as the window and the file write them: 1 to 12 digits.
std::optional<std::int64_t> parseThousands(std::string_view digits);

}  // namespace quovel
