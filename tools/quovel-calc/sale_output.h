// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// quovel-calc's output under a dated rule set (today's law): each regime's breakdown, whether
// it applies and why not, and the day the next regime would. Figures are thousands of yen,
// written as their exact decimals.

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "tools/quovel-calc/calc_output.h"

namespace quovel {

// What the CSV rows carry after the original rules' columns.
inline constexpr std::array<std::string_view, 7> kSaleCsvColumns = {
    "specialDeduction", "taxableGain", "incomeTax", "residentTax", "applies", "reason", "appliesFrom"};

class JsonWriter;

// A co-owner's best choice, which his object in a household's JSON adds; none applies when unset.
struct OwnerBest {
    std::optional<Scenario> regime;
};

// The case's object, without a line feed; with best, that of one owner of a household.
void writeSaleJson(JsonWriter& json, const CalcResult& result, const OwnerBest* best);

// The case, which holds a SaleResult, in each format's form, ending in a line feed (the
// formats of calc_output.cpp call them).
void appendSaleTable(std::string& out, const CalcResult& result);  // with the move where there is one
void appendSaleCsvRows(std::string& out, const SaleResult& sale, CaseNumber number);
void appendSaleJson(std::string& out, const CalcResult& result);

}  // namespace quovel
