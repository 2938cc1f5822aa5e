// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The three ways quovel-calc prints a case. Each appends to out, so a batch reuses one buffer.

#include <optional>
#include <string>
#include <string_view>

#include "engine/message.h"
#include "engine/rule_set.h"
#include "tools/quovel-calc/calc_result.h"

namespace quovel {

enum class OutputFormat { Table, Csv, Json };

inline constexpr std::string_view kOutputFormatNames = "table|csv|json";
std::optional<OutputFormat> parseOutputFormat(std::string_view name);

// Whether the format prints the table's cells; CSV prints only the figures.
constexpr bool showsCells(OutputFormat format) { return format != OutputFormat::Csv; }

// In a batch every case carries its line number; a single case has none.
using CaseNumber = std::optional<long>;

// What comes before the first case: the CSV header line, with a leading case column when
// the cases are numbered; nothing for the other formats. A dated rule set adds columns.
void appendHeader(std::string& out, OutputFormat format, bool numbered, RuleSetId rules = RuleSetId::Original);

// The case, ending in a line feed.
void appendCase(std::string& out, OutputFormat format, const CalcResult& result, CaseNumber number);

// In place of a case that could not be computed: {"error":"..."} as its line. CSV quotes it
// into the scenario column so that the columns stay aligned.
void appendError(std::string& out, OutputFormat format, std::string_view message, CaseNumber number,
                 RuleSetId rules = RuleSetId::Original);

// The individual formats, for the tests and for new options.
// The table's labels are the window's in language; appendCase takes the session's language.
std::string tableText(const ResultGrid& grid, Language language = Language::Japanese);
std::string jsonText(const CalcResult& result);  // one line, no line feed
std::string jsonErrorText(std::string_view message);

}  // namespace quovel
