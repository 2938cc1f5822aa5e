// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The four regimes under today's law side by side, as the comparison window and its copied
// text show them: headings, the breakdown in whole yen, the original rules' tax beside today's
// total, whether each regime applies, and the best choice in words.

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "engine/owners.h"
#include "engine/sale_tax.h"

namespace quovel {

enum class ComparisonRow : int {
    Gain,              // before the special deduction
    SpecialDeduction,
    TaxableGain,
    IncomeTax,         // with the surtax
    IncomeTaxBase,     // its parts, in whole yen before the cut to 100 yen
    ReconstructionSurtax,
    DefenceSurtax,     // blank before 2027
    ResidentTax,
    PrefectureTax,     // its parts
    CityTax,
    Tax,
    OriginalTax,       // the original rules' total, right under today's
    NetProceeds,
    DeferredGain,      // the replacement provision's column only
    CarriedCost,
    Applies,
};
inline constexpr int kComparisonRowCount = 16;


struct ComparisonCell {
    std::optional<Yen> yen;  // a figure; none in the applies row, or when the original has none
    Message text;            // the applies row: 適用 / 適用なし: reason
    bool operator==(const ComparisonCell&) const = default;
};

struct ComparisonTable {
    // No "{}" here: clang 14 crashes on it; the cells construct themselves.
    std::array<std::array<ComparisonCell, kScenarioCount>, kComparisonRowCount> cells;
    std::array<bool, kScenarioCount> applies{};
    std::optional<Scenario> best;  // the applicable regime with the lowest tax
    std::optional<Scenario> bestTaxedNow;  // the same among the regimes that tax the gain now
    std::optional<Yen> deferredGain;       // when the replacement provision is the best
    std::optional<Yen> loss;               // the loss, when there is one
    bool holdingChecked = true;
    bool originalWhole = false;    // today's figures are one co-owner's, the original rules' the whole's

    const ComparisonCell& at(ComparisonRow r, Scenario s) const {
        return cells[static_cast<int>(r)][static_cast<int>(s)];
    }
};

// False for a row with nothing in it (the defence surtax before 2027, the deferral without a
// replacement home): the window hides it and the copied text leaves it out.
bool rowShown(const ComparisonTable& table, ComparisonRow r);

// The row a part belongs to (IncomeTax or ResidentTax), for folding; none for a row of its own.
std::optional<ComparisonRow> partOf(ComparisonRow r);

// Headings: a regime's name over its holding ("軽減税率\n10年超"), and each row's label.
Message columnHeading(Scenario s);
Message rowHeading(ComparisonRow r);
// The row's label for this table: the original rules' row says when it is the whole property's.
Message rowHeading(const ComparisonTable& t, ComparisonRow r);

// today: computeSale's result; original: computeScenarios of the same texts (thousands of yen).
ComparisonTable comparisonTable(const SaleResult& today, const ScenarioValues& original);

// A cell as the window shows it: figures with separators, the applies row in words.
std::string cellText(const ComparisonCell& cell);

// «10年超の軽減税率が最も有利: 税額 4,831,400円», or that no regime applies. The replacement
// provision is named as a deferral beside the best regime that taxes the gain now; a loss says
// so; without an acquisition date the line says that the holding period was not checked.
Message bestLine(const ComparisonTable& table);

// What the figures rest on: the rules and sale day, the holding at 1 January and the years
// lived when known, the building's depreciation when there is any.
Message basisLine(const SaleResult& today);
// The seller's situation the figures rest on, one line each, where it is not the ordinary
// case of a sole owner who bought the home: the share, an inheritance or a gift, the special
// deduction there is none of or the one in its place, the inheritance tax added to the cost,
// and what the seller must confirm himself.
std::vector<Message> situationLines(const SaleResult& r);
// Each co-owner's best applicable regime and its tax, then the household's total of them.
// Each owner's figures come with his best choice; an owner whose basis is not the first
// owner's has it on a line of its own.
std::vector<Message> householdLines(const HouseholdResult& h);
// A household's error with the owner it is about: «共有者2: …».
Message ownerError(const SaleError& e);

// The table with its headings as tab-separated lines, for a spreadsheet: figures without
// separators so that any locale reads them as numbers; a heading's lines joined by a blank.
// Every line ends with a line feed. language picks the texts: &Message::ja or &Message::en.
std::string comparisonTsv(const ComparisonTable& table, std::string Message::*language = &Message::ja);

}  // namespace quovel
