// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The transfer-tax engine: the five precondition texts, their validation, the four regimes
// and the twenty result cells. No user interface and no state.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/amount_text.h"

namespace quovel {

// ---- Preconditions ---------------------------------------------------------------------------

// The five amounts (thousands of yen) exactly as typed, in the order of the dialog's fields.
// A new record is all zero bytes: five empty texts.
struct Preconditions {
    FieldText totalIncome{};
    FieldText transferRevenue{};
    FieldText acquisitionCost{};
    FieldText transferExpenses{};
    FieldText replacementPrice{};

    static constexpr int kFieldCount = 5;
    FieldText& field(int index);
    bool operator==(const Preconditions&) const = default;
    const FieldText& field(int index) const;
};
static_assert(sizeof(Preconditions) == 5 * kFieldBytes, "five consecutive 8-byte fields");

// Leading blanks, one optional sign, decimal digits up to the first other byte; no digits is 0.
// Stops at a zero byte. A run of digits beyond the 32-bit range saturates (a 7-byte field
// never gets there).
std::int32_t parseAmount(std::string_view text);
inline std::int32_t parseAmount(const FieldText& field) { return parseAmount(textOf(field)); }

// The message box the preconditions dialog shows when it rejects its texts (UTF-8).
struct InputError {
    std::string text;
    std::string caption;
    bool operator==(const InputError&) const = default;
};

inline constexpr std::int32_t kMaxAmount = 9'999'999;

// Empty fields first (one message for all of them), then each field's range in field order.
// No value means the texts are accepted.
std::optional<InputError> validatePreconditions(const Preconditions& texts);

// The field's name as the range message shows it (UTF-8).
std::string_view fieldName(int index);

// ---- Scenario computation --------------------------------------------------------------------

enum class Scenario : int { ShortTerm, LongTerm, ReducedRate, Replacement };
enum class ResultRow : int { Gain, Revenue, Expenses, Tax, NetProceeds };

inline constexpr int kScenarioCount = 4;

// "ShortTerm", "LongTerm", "ReducedRate", "Replacement": each regime's key in CSV and JSON.
inline constexpr std::string_view kScenarioKeys[kScenarioCount] = {"ShortTerm", "LongTerm", "ReducedRate", "Replacement"};
constexpr std::string_view scenarioKey(Scenario s) { return kScenarioKeys[static_cast<int>(s)]; }
inline constexpr int kRowCount = 5;
inline constexpr int kCellCount = kScenarioCount * kRowCount;

constexpr int cellIndex(Scenario s, ResultRow r) {
    return kRowCount * static_cast<int>(s) + static_cast<int>(r);
}

// The twenty figures, index 5 * scenario + row.
struct ScenarioValues {
    std::array<double, kCellCount> values{};

    double at(Scenario s, ResultRow r) const { return values[cellIndex(s, r)]; }
    double& at(Scenario s, ResultRow r) { return values[cellIndex(s, r)]; }
    bool operator==(const ScenarioValues&) const = default;
};

// Reads the texts with parseAmount; never fails. Arithmetic inside a formula is extended
// precision, the stored quantities are doubles.
ScenarioValues computeScenarios(const Preconditions& texts);

// The income tax schedule on x, rounded to double.
double progressiveTax(double x);

// ---- Result grid -----------------------------------------------------------------------------

// The figures as the table shows them: text, its length, and the offset that right-aligns it
// in a 7-character column of 8-pixel characters.
struct ResultGrid {
    std::array<FieldText, kCellCount> cellText{};
    std::array<std::int16_t, kCellCount> cellLength{};
    std::array<std::int16_t, kCellCount> cellX{};
    bool operator==(const ResultGrid&) const = default;
};

inline constexpr int kCellChars = 7;
inline constexpr int kCharWidth = 8;

// The whole number nearest to v (ties to even) in at most 7 characters. A negative figure
// keeps its sign; one too wide for 7 characters is written in exponent form with as many
// digits as fit (1.031E7, -1.50E6, 2.00E14), which the standard text-to-double conversion
// reads back.
std::string toCellText(double v);
// The same text written into a cell (zero-filled); returns its length.
int writeCellText(double v, FieldText& cell);

ResultGrid fillResultGrid(const ScenarioValues& values);

// Half away from zero, for bar heights; zero and NaN give 0; out of range saturates.
std::int32_t roundToPixels(double x);

}  // namespace quovel
