// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/quovel-calc/calc_output.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <vector>

#include "display/labels.h"
#include "display/table_layout.h"
#include "platform/cp932.h"
#include "platform/translation.h"
#include "tools/quovel-calc/calc_texts.h"
#include "tools/quovel-calc/json_writer.h"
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

// Keys in sorted order, as the output has always had them.
void appendJson(std::string& out, const CalcResult& result) {
    JsonWriter json(out);
    json.beginObject().key("preconditions").beginArray();
    for (int i = 0; i < Preconditions::kFieldCount; ++i) json.value(fieldToUtf8(result.texts.field(i)));
    json.endArray().member("rules", ruleSet(RuleSetId::Original).key).key("scenarios").beginArray();
    for (int s = 0; s < kScenarioCount; ++s) {
        const auto value = [&](ResultRow r) { return result.values.at(static_cast<Scenario>(s), r); };
        json.beginObject().key("cells").beginArray();
        // Cells hold digits, signs and exponents only: ASCII, the same in code page 932. Their
        // lengths are known.
        for (int k = s * kRowCount; k < (s + 1) * kRowCount; ++k) {
            const auto length = static_cast<std::size_t>(result.grid.cellLength[k]);
            json.value(std::string_view(result.grid.cellText[k].data(), length));
        }
        json.endArray()
            .member("expenses", value(ResultRow::Expenses))
            .member("gain", value(ResultRow::Gain))
            .member("netProceeds", value(ResultRow::NetProceeds))
            .member("revenue", value(ResultRow::Revenue))
            .member("scenario", kScenarioNames[s])
            .member("tax", value(ResultRow::Tax))
            .endObject();
    }
    json.endArray().endObject();
}

void appendJsonError(std::string& out, std::string_view message) {
    JsonWriter(out).beginObject().member("error", message).endObject();
}

}  // namespace

std::optional<OutputFormat> parseOutputFormat(std::string_view name) {
    if (name == "table") return OutputFormat::Table;
    if (name == "csv") return OutputFormat::Csv;
    if (name == "json") return OutputFormat::Json;
    return std::nullopt;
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
    if (format != OutputFormat::Csv) return;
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

void appendCase(std::string& out, OutputFormat format, const CalcResult& result, CaseNumber number) {
    if (result.sale) {
        appendSaleCase(out, format, result, number);
        return;
    }
    switch (format) {
        case OutputFormat::Table: appendTable(out, result.grid, tableLanguage()); break;
        case OutputFormat::Csv: appendCsvRows(out, result, number); break;
        case OutputFormat::Json:
            appendJson(out, result);
            out += '\n';
            break;
    }
}

void appendError(std::string& out, OutputFormat format, std::string_view message, CaseNumber number,
                 RuleSetId rules) {
    const std::string json = jsonErrorText(message);
    if (format != OutputFormat::Csv) {
        out += json + '\n';
        return;
    }
    if (number) out += std::to_string(*number) + ',';
    out += '"';
    for (char c : json) {
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
    out.append(static_cast<std::size_t>(kRowCount), ',');
    if (rules != RuleSetId::Original) out.append(kSaleCsvColumns.size(), ',');
    out += '\n';
}

}  // namespace quovel
