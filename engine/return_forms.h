// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The forms' printed names and the documents each provision needs, as data with their
// sources; for return_figures.cpp only.

#include <vector>
#include <string_view>

#include "engine/return_figures.h"

namespace quovel::returns {

// A line's printed name and its English.
struct LineName {
    std::string_view key;
    std::string_view ja;
    std::string_view en;
};

// The name of the line with that key; the key itself when there is none (a fault the tests catch).
Message lineName(std::string_view key);

struct PartName {
    std::string_view key;
    Message shortTitle;  // the TSV's first column
    Message title;
    std::string_view source;
};
const PartName& partName(std::string_view key);

Message sectionName(ReturnSection s);
// Texts that quote a figure of the law take it from rules for a sale on day.
Message costBasisText(CostBasis b, const RuleSet& rules, Date day);

// The statute numbers quoted in 特例適用条文.
inline constexpr std::string_view kSpecialDeduction = "措法35条1項";
inline constexpr std::string_view kReducedRate = "措法31条の3";
inline constexpr std::string_view kReplacement = "措法36条の2";
inline constexpr std::string_view kVacantHome = "措法35条3項";
inline constexpr std::string_view kInheritanceTax = "措法39条";

struct Document {
    std::string_view key;
    std::string_view provision;  // empty: every sale
    Keep keep;
    Message text;
};
std::vector<Document> documents(const RuleSet& rules, Date day);
inline constexpr std::string_view kDocumentsSource =
    "租税特別措置法施行規則13条の4（31条の3）、18条の2（35条）、18条の4（36条の2）、18条の18（39条）; タックスアンサー"
    "No.3302・No.3305・No.3306・No.3355・No.3267「適用を受けるための手続」";

// The notes each part carries.
Message notFormNote();
Message unmodelledSectionsNote();
Message residentTaxNote();
// From 2027: the form is not published, the surtax rests on the reform outline.
Message defenceSurtaxNote();
Message surtaxCutNote();

}  // namespace quovel::returns
