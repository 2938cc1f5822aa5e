// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/quovel-calc/calc_output.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "display/labels.h"
#include "display/table_layout.h"
#include "platform/cp932.h"
#include "platform/translation.h"
#include "engine/sweep_csv.h"
#include "tools/quovel-calc/calc_texts.h"
#include "tools/quovel-calc/household_output.h"
#include "tools/quovel-calc/json_writer.h"
#include "tools/quovel-calc/return_output.h"
#include "tools/quovel-calc/sale_output.h"

namespace quovel {

namespace {

constexpr std::array<JsonLiteral, kScenarioCount> kScenarioNames = {
    "ShortTerm", "LongTerm", "ReducedRate", "Replacement"};
constexpr std::array<std::string_view, kRowCount> kRowNames = {
    "gain", "revenue", "expenses", "tax", "netProceeds"};

// ---- table: the window's picture on a terminal grid ----
//
// The screen font draws a half-width character in 8 pixels and a full-width one in 16, so a
// terminal column stands for 8 pixels and a code page 932 text is as many columns wide as it
// has bytes. Positions are the window's, in pixels.

constexpr int kLineCount = static_cast<int>(kLineY.size());

struct DecodedLabels {
    std::array<std::string, kTableLabels.size()> labels;
    std::string unit;
};

DecodedLabels decoded(const PainterLabels& painter) {
    DecodedLabels d;
    for (std::size_t i = 0; i < painter.table.size(); ++i) d.labels[i] = decodeCp932(painter.table[i]);
    d.unit = decodeCp932(painter.unit);
    return d;
}

// The window's labels in the language of the window; their widths are the same in each.
const DecodedLabels& decodedLabels(Language language) {
    static const DecodedLabels japanese = decoded(kJapaneseLabels);
    static const DecodedLabels english = decoded(kEnglishLabels);
    return language == Language::English ? english : japanese;
}

// As the window would choose it for this session.
Language tableLanguage() {
    static const Language language = sessionLanguage();
    return language;
}

struct Piece {
    int column;
    std::string_view utf8;
    int width;  // terminal columns
};

class TerminalPicture {
public:
    void draw(int x, int line, std::string_view utf8, int width) {
        lines_[line].push_back({std::max(0, x) / kCharWidth, utf8, width});
    }

    void appendTo(std::string& out) {
        for (auto& pieces : lines_) {
            std::stable_sort(pieces.begin(), pieces.end(),
                             [](const Piece& a, const Piece& b) { return a.column < b.column; });
            int cursor = 0;
            for (const Piece& p : pieces) {
                if (p.column > cursor) out.append(static_cast<std::size_t>(p.column - cursor), ' ');
                out += p.utf8;
                cursor = std::max(cursor, p.column) + p.width;
            }
            out += '\n';
        }
    }

private:
    std::array<std::vector<Piece>, kLineCount> lines_;
};

void appendTable(std::string& out, const ResultGrid& grid, Language language) {
    const DecodedLabels& text = decodedLabels(language);
    TerminalPicture picture;
    int label = 0;
    for (int s = 0; s < kScenarioCount; ++s) {
        for (int line = 0; line < kHeadingLines[s]; ++line, ++label) {
            picture.draw(kScenarioColumnX[s] - kHeadingIndent, line, text.labels[label],
                         static_cast<int>(kTableLabels[label].size()));
        }
    }
    picture.draw(kLabelColumnX, 0, text.unit, static_cast<int>(kUnitLabel.size()));
    for (int r = 0; r < kRowCount; ++r) {
        picture.draw(kLabelColumnX, kFirstRowLine + r, text.labels[kFirstRowLabel + r],
                     static_cast<int>(kTableLabels[kFirstRowLabel + r].size()));
    }
    // The painter draws cellLength bytes of each cell at its column plus cellX.
    std::array<std::string, kCellCount> cells;
    for (int k = 0; k < kCellCount; ++k) {
        const std::string_view bytes = textOf(grid.cellText[k]);
        const auto length = std::clamp<std::size_t>(grid.cellLength[k], 0, bytes.size());
        FieldText drawn{};
        assignText(drawn, bytes.substr(0, length));
        cells[k] = fieldToUtf8(drawn);
        picture.draw(kScenarioColumnX[k / kRowCount] + grid.cellX[k], kFirstRowLine + k % kRowCount,
                     cells[k], static_cast<int>(length));
    }
    picture.appendTo(out);
}

// ---- csv ----

// The shortest decimal that reads back as the same double.
void appendFigure(std::string& out, double v) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, v);
    out.append(buffer, result.ptr);
}

void appendCsvRows(std::string& out, const CalcResult& result, CaseNumber number) {
    for (int s = 0; s < kScenarioCount; ++s) {
        if (number) out += std::to_string(*number) + ',';
        out += kScenarioNames[s].text();
        for (int r = 0; r < kRowCount; ++r) {
            out += ',';
            appendFigure(out, result.values.at(static_cast<Scenario>(s), static_cast<ResultRow>(r)));
        }
        out += '\n';
    }
}

// ---- json ----

// A figure's JSON number and its cell, each made once per line: revenue and expenses are
// the same in every regime and the gain in three, and a whole figure that fits the cell is
// the same text in both.
struct FigureTexts {
    std::array<char, kJsonNumberRoom> number;
    FieldText cell;
    std::uint8_t numberLength;
    std::uint8_t cellLength;
};

constexpr double kMaxPlainCell = 9'999'999;  // as writeCellText writes whole numbers
constexpr double kMinPlainCell = -999'999;

void figureTexts(const ScenarioValues& values, std::array<FigureTexts, kCellCount>& texts) {
    for (int k = 0; k < kCellCount; ++k) {
        const double v = values.values[k];
        int same = k - kRowCount;  // the same row of an earlier regime
        while (same >= 0 && std::bit_cast<std::uint64_t>(values.values[same]) != std::bit_cast<std::uint64_t>(v)) same -= kRowCount;
        FigureTexts& t = texts[k];
        if (same >= 0) {
            t = texts[same];
            continue;
        }
        t.numberLength = static_cast<std::uint8_t>(writeJsonNumber(t.number.data(), v) - t.number.data());
        if (v == std::trunc(v) && v >= kMinPlainCell && v <= kMaxPlainCell) {
            std::copy_n(t.number.data(), t.numberLength, t.cell.data());
            t.cellLength = t.numberLength;
        } else {
            t.cellLength = static_cast<std::uint8_t>(writeCellText(v, t.cell));
        }
    }
}

bool isAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Keys in sorted order, as the output has always had them. The cells are made here from the
// figures, as the table's are (fillResultGrid), not read from the result.
void appendJson(std::string& out, const CalcResult& result) {
    std::array<FigureTexts, kCellCount> texts;
    figureTexts(result.values, texts);
    JsonWriter json(out);
    json.beginObject().key("preconditions").beginArray();
    for (int i = 0; i < Preconditions::kFieldCount; ++i) {
        const FieldText& field = result.texts.field(i);
        if (isAscii(textOf(field))) json.value(textOf(field));  // most texts are digits
        else json.value(fieldToUtf8(field));
    }
    json.endArray().member("rules", ruleSet(RuleSetId::Original).key).key("scenarios").beginArray();
    for (int s = 0; s < kScenarioCount; ++s) {
        const auto figure = [&](JsonLiteral key, ResultRow r) {
            const FigureTexts& t = texts[cellIndex(static_cast<Scenario>(s), r)];
            json.key(key).number(t.number, t.numberLength);
        };
        // Cells hold digits, signs and exponents only: nothing to escape.
        json.beginObject().key("cells").beginArray();
        for (int k = s * kRowCount; k < (s + 1) * kRowCount; ++k) json.plainValue(texts[k].cell, texts[k].cellLength);
        json.endArray();
        figure("expenses", ResultRow::Expenses);
        figure("gain", ResultRow::Gain);
        figure("netProceeds", ResultRow::NetProceeds);
        figure("revenue", ResultRow::Revenue);
        json.member("scenario", kScenarioNames[s]);
        figure("tax", ResultRow::Tax);
        json.endObject();
    }
    json.endArray().endObject();
}

void appendJsonError(std::string& out, std::string_view message) {
    JsonWriter(out).beginObject().member("error", message).endObject();
}

// ---- the sweep ----

class CsvSweep final : public SweepFormat {
public:
    void appendHeader(std::string& out, SweepField field) const override { appendSweepCsvHeader(out, field); }
    void appendRow(std::string& out, SweepField, const SweepRow& row) const override { appendSweepCsvRow(out, row); }
    void appendCrossings(std::string& out, SweepField, const std::vector<SweepCrossing>& found) const override {
        appendSweepCsvCrossings(out, found);
    }
};

void regimeOrNull(JsonWriter& json, const std::optional<Scenario>& s) {
    if (s) json.value(scenarioKey(*s));
    else json.null();
}

// JSON Lines: a row's keys in the order they have always had, not sorted.
class JsonSweep final : public SweepFormat {
public:
    void appendHeader(std::string&, SweepField) const override {}

    void appendRow(std::string& out, SweepField field, const SweepRow& row) const override {
        {
            JsonWriter json(out);
            json.beginObject().textKey(sweepFieldKey(field)).integer(row.value);
            if (field == SweepField::Loan) {
                // Each treatment as the move's "treatments" has it, the best by its key.
                json.key("treatments").beginArray();
                for (const SweepTreatment& t : row.treatments) {
                    json.beginObject().key("creditTotal").shortest(t.creditTotal).key("net").shortest(t.net);
                    json.key("saleRelief").boolean(t.saleRelief).key("saleTax").shortest(t.saleTax);
                    json.member("treatment", t.key).endObject();
                }
                json.endArray().member("best", row.bestTreatment);
            } else {
                for (int i = 0; i < kScenarioCount; ++i) {
                    const SweepFigures& f = row.regimes[i];
                    json.key(kScenarioNames[i]).beginObject().key("tax").shortest(f.tax);
                    json.key("netProceeds").shortest(f.netProceeds).key("applies").boolean(f.applies).endObject();
                }
                json.key("best");
                regimeOrNull(json, row.best);
            }
            json.endObject();
        }
        out += '\n';
    }

    void appendCrossings(std::string& out, SweepField field, const std::vector<SweepCrossing>& found) const override {
        for (const SweepCrossing& c : found) {
            {
                JsonWriter json(out);
                json.beginObject().key("crossing").integer(c.value).member("field", sweepFieldKey(field));
                if (field == SweepField::Loan) {
                    json.member("before", c.beforeTreatment).member("after", c.afterTreatment);
                } else {
                    json.key("before");
                    regimeOrNull(json, c.before);
                    json.key("after");
                    regimeOrNull(json, c.after);
                }
                json.endObject();
            }
            out += '\n';
        }
    }
};

constexpr CsvSweep kCsvSweep;
constexpr JsonSweep kJsonSweep;

// ---- the formats, each whole ----

// The window's picture of the original rules' table; under today's law the breakdown.
class TableFormat final : public CaseFormat {
public:
    bool showsCells() const override { return true; }
    bool returnFigures() const override { return false; }
    bool showsMove() const override { return true; }
    void appendHeader(std::string&, bool, RuleSetId) const override {}
    void appendSeparator(std::string& out) const override { out += '\n'; }
    std::optional<Message> appendCase(std::string& out, const CalcResult& result, const CaseChoice&) const override {
        if (result.sale) appendSaleTable(out, result);
        else appendTable(out, result.grid, tableLanguage());
        return std::nullopt;
    }
    void appendError(std::string& out, std::string_view message, CaseNumber, RuleSetId) const override {
        appendJsonError(out, message);
        out += '\n';
    }
    // The default format's sweep is CSV, as the manual page says.
    const SweepFormat* sweep() const override { return &kCsvSweep; }
    std::optional<std::string> householdRefusal() const override { return std::nullopt; }
    void appendHousehold(std::string& out, const HouseholdAnswer& answer) const override {
        appendHouseholdTable(out, answer);
    }
};

class CsvFormat final : public CaseFormat {
public:
    bool showsCells() const override { return false; }
    bool returnFigures() const override { return false; }
    bool showsMove() const override { return false; }
    void appendHeader(std::string& out, bool numbered, RuleSetId rules) const override {
        if (numbered) out += "case,";
        out += "scenario";
        for (std::string_view row : kRowNames) {
            out += ',';
            out += row;
        }
        if (rules != RuleSetId::Original) {
            for (std::string_view column : kSaleCsvColumns) {
                out += ',';
                out += column;
            }
        }
        out += '\n';
    }
    void appendSeparator(std::string&) const override {}
    std::optional<Message> appendCase(std::string& out, const CalcResult& result, const CaseChoice& choice) const override {
        if (result.sale) appendSaleCsvRows(out, *result.sale, choice.number);
        else appendCsvRows(out, result, choice.number);
        return std::nullopt;
    }
    void appendError(std::string& out, std::string_view message, CaseNumber number, RuleSetId rules) const override {
        if (number) out += std::to_string(*number) + ',';
        appendCsvField(out, jsonErrorText(message));
        out.append(static_cast<std::size_t>(kRowCount), ',');
        if (rules != RuleSetId::Original) out.append(kSaleCsvColumns.size(), ',');
        out += '\n';
    }
    const SweepFormat* sweep() const override { return &kCsvSweep; }
    std::optional<std::string> householdRefusal() const override {
        return "a case with co-owners has no CSV form (one table, one header): --share N/D gives one "
               "owner's rows; --format table or json gives every owner and the household";
    }
    void appendHousehold(std::string&, const HouseholdAnswer&) const override {}
};

class JsonFormat final : public CaseFormat {
public:
    bool showsCells() const override { return false; }  // it makes the cells it prints
    bool returnFigures() const override { return false; }
    bool showsMove() const override { return true; }
    void appendHeader(std::string&, bool, RuleSetId) const override {}
    void appendSeparator(std::string&) const override {}
    std::optional<Message> appendCase(std::string& out, const CalcResult& result, const CaseChoice&) const override {
        if (result.sale) {
            appendSaleJson(out, result);
        } else {
            appendJson(out, result);
            out += '\n';
        }
        return std::nullopt;
    }
    void appendError(std::string& out, std::string_view message, CaseNumber, RuleSetId) const override {
        appendJsonError(out, message);
        out += '\n';
    }
    const SweepFormat* sweep() const override { return &kJsonSweep; }
    std::optional<std::string> householdRefusal() const override { return std::nullopt; }
    void appendHousehold(std::string& out, const HouseholdAnswer& answer) const override {
        appendHouseholdJson(out, answer);
    }
};

// The figures for the return, as a table (form) or as JSON.
class ReturnOutputFormat final : public CaseFormat {
public:
    explicit constexpr ReturnOutputFormat(ReturnFormat form) : form_(form) {}
    bool showsCells() const override { return false; }
    bool returnFigures() const override { return true; }
    bool showsMove() const override { return false; }
    void appendHeader(std::string&, bool, RuleSetId) const override {}
    void appendSeparator(std::string&) const override {}
    // A regime that does not apply has no figures to file. The command line gives this format
    // only a case under today's law, which has its sale.
    std::optional<Message> appendCase(std::string& out, const CalcResult& result, const CaseChoice& choice) const override {
        if (!result.sale) return Message{"当初の税制には申告の数字がありません", "the original rules have no return"};
        auto text = returnOutput(form_, *result.sale, choice.regime, sessionLanguage());
        if (auto* refused = std::get_if<Message>(&text)) return std::move(*refused);
        out += std::get<std::string>(text);
        return std::nullopt;
    }
    void appendError(std::string& out, std::string_view message, CaseNumber, RuleSetId) const override {
        appendJsonError(out, message);
        out += '\n';
    }
    const SweepFormat* sweep() const override { return nullptr; }
    std::optional<std::string> householdRefusal() const override {
        return "a return is each co-owner's own: --share N/D gives that owner's figures for the return";
    }
    void appendHousehold(std::string&, const HouseholdAnswer&) const override {}

private:
    ReturnFormat form_;
};

constexpr TableFormat kTable;
constexpr CsvFormat kCsv;
constexpr JsonFormat kJson;
constexpr ReturnOutputFormat kReturn{ReturnFormat::Table};
constexpr ReturnOutputFormat kReturnJson{ReturnFormat::Json};

}  // namespace

std::optional<OutputFormat> parseOutputFormat(std::string_view name) {
    if (name == "table") return OutputFormat::Table;
    if (name == "csv") return OutputFormat::Csv;
    if (name == "json") return OutputFormat::Json;
    if (name == "return") return OutputFormat::Return;
    if (name == "return-json") return OutputFormat::ReturnJson;
    return std::nullopt;
}

// No default: a format missing here is a warning, and warnings are errors.
const CaseFormat& formatOf(OutputFormat format) {
    switch (format) {
        case OutputFormat::Table: return kTable;
        case OutputFormat::Csv: return kCsv;
        case OutputFormat::Json: return kJson;
        case OutputFormat::Return: return kReturn;
        case OutputFormat::ReturnJson: return kReturnJson;
    }
    std::abort();  // not an OutputFormat
}

void appendCsvField(std::string& out, std::string_view text) {
    if (text.find_first_of(",\"\n\r") == std::string_view::npos) {
        out += text;
        return;
    }
    out += '"';
    for (char c : text) {
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
}

std::string tableText(const ResultGrid& grid, Language language) {
    std::string out;
    appendTable(out, grid, language);
    return out;
}

std::string jsonText(const CalcResult& result) {
    std::string out;
    appendJson(out, result);
    return out;
}

std::string jsonErrorText(std::string_view message) {
    std::string out;
    appendJsonError(out, message);
    return out;
}

void appendHeader(std::string& out, OutputFormat format, bool numbered, RuleSetId rules) {
    formatOf(format).appendHeader(out, numbered, rules);
}

void appendCase(std::string& out, OutputFormat format, const CalcResult& result, CaseNumber number) {
    formatOf(format).appendCase(out, result, CaseChoice{number, std::nullopt});
}

void appendError(std::string& out, OutputFormat format, std::string_view message, CaseNumber number,
                 RuleSetId rules) {
    formatOf(format).appendError(out, message, number, rules);
}

}  // namespace quovel
