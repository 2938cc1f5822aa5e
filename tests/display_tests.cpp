// SPDX-License-Identifier: GPL-3.0-or-later
// The painters' calls on a recording device context: order, coordinates, colours, byte
// counts, and the brushes, pens and state they leave behind.

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "display/labels.h"
#include "display/painters.h"
#include "platform/cp932.h"
#include "fixtures.h"
#include "recording_device_context.h"

namespace quovel {
namespace {

using testing::workedExample;
using Fill = RecordingDeviceContext::Fill;
using Lines = std::vector<std::string>;

// Only the cells the graph reads: the short-term revenue and the four taxes.
CaseDocument graphCells(const char* revenue, const std::array<const char*, 4>& taxes) {
    CaseDocument document;
    assignText(document.grid.cellText[1], revenue);
    for (int n = 0; n < 4; ++n) assignText(document.grid.cellText[3 + 5 * n], taxes[n]);
    document.noResults = false;
    return document;
}

Lines operator+(Lines a, const Lines& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Everything paintGraph draws before its bars; the same whatever the figures.
const Lines kGraphFrame = {
    "brush #3 (0,0,255)",
    "select #3 -> #1",
    "fillRect 0 181 612 340 #3",
    "pen #4 (255,255,0)",
    "select #4 -> #2",
    "rectangle 0 181 612 340",
    "moveTo 0 291",
    "lineTo 612 291",
    "mode opaque",
    "background (0,0,255)",
    "textColour (255,255,0)",
    "text 40 320 8 譲渡収入",
    "text 348 320 8 譲渡税額",
    "textColour (255,255,255)",
    "text 200 300 4 短期",
    "text 312 300 4 長期",
    "text 424 300 4 軽減",
    "text 536 300 4 買換",
    "select #1 -> #3",
    "delete #3",
    "select #2 -> #4",
    "delete #4",
};

Lines bar(int id, const char* colour, const char* rect) {
    const std::string n = "#" + std::to_string(id);
    return {"brush " + n + " " + colour, "select " + n + " -> #1", "fillRect " + std::string(rect) + " " + n,
            "select #1 -> " + n, "delete " + n};
}

TEST(Painters, DrawNothingAtAllWithoutResults) {
    CaseDocument document = workedExample();
    document.noResults = true;
    RecordingSurface surface;
    showTable(surface, document);
    showGraph(surface, document);
    paintTable(surface.dc, document);
    paintGraph(surface.dc, document);
    EXPECT_TRUE(surface.dc.calls.empty());
    EXPECT_EQ(surface.dc.mode, BackgroundMode::kTransparent);
    EXPECT_EQ(surface.lent, 2);
    EXPECT_EQ(surface.returned, 2);
}

TEST(Painters, ShowLendsOneContextAndGivesItBack) {
    const CaseDocument document = workedExample();
    RecordingSurface table;
    showTable(table, document);
    RecordingDeviceContext direct;
    paintTable(direct, document);
    EXPECT_EQ(table.dc.calls, direct.calls);
    EXPECT_EQ(table.lent, 1);
    EXPECT_EQ(table.returned, 1);

    RecordingSurface graph;
    showGraph(graph, document);
    EXPECT_EQ(graph.dc.calls.size(), kGraphFrame.size() + 5 * 5);
    EXPECT_EQ(graph.lent, 1);
    EXPECT_EQ(graph.returned, 1);
}

TEST(PaintTable, WorkedExampleCallByCall) {
    RecordingDeviceContext dc;
    paintTable(dc, workedExample());
    const Lines expected = {
        "brush #3 (0,0,255)", "select #3 -> #1", "fillRect 0 0 612 180 #3", "select #1 -> #3", "delete #3",
        "mode opaque", "background (0,0,255)", "textColour (255,255,0)",
        "text 180 10 8 短期譲渡", "text 180 30 8 ５年以下",
        "text 292 10 8 長期譲渡", "text 292 30 8 ５ 年 超", "text 292 50 8 10年以下",
        "text 404 10 8 軽減税率", "text 404 30 8 長期譲渡", "text 404 50 8 10 年 超",
        "text 516 10 8 買換適用", "text 516 30 8 長期譲渡", "text 516 50 8 10 年 超",
        "textColour (255,255,255)",
        "text 32 10 10 単位：千円",
        "text 32 70 12 譲渡所得金額", "text 32 90 8 譲渡収入", "text 32 110 8 譲渡費用",
        "text 32 130 8 譲渡税額", "text 32 150 12 税引後手取額",
        "text 204 70 5 56000", "text 196 90 6 120000", "text 212 110 4 4000",
        "text 204 130 5 38142", "text 204 150 5 77858",
        "text 316 70 5 56000", "text 308 90 6 120000", "text 324 110 4 4000",
        "text 316 130 5 21840", "text 316 150 5 94160",
        "text 428 70 5 56000", "text 420 90 6 120000", "text 436 110 4 4000",
        "text 436 130 4 7840", "text 420 150 6 108160",
        "text 540 70 5 28667", "text 532 90 6 120000", "text 548 110 4 4000",
        "text 540 130 5 11180", "text 532 150 6 104820",
        "textColour (0,0,0)",
    };
    EXPECT_EQ(dc.calls, expected);
}

TEST(PaintTable, CellsStandRightAlignedAndNeverReadPastTheirField) {
    ScenarioValues values;
    values.values[0] = 1234567;  // short-term gain: seven digits
    values.values[1] = 7;        // short-term revenue: one digit
    CaseDocument document;
    document.grid = fillResultGrid(values);
    document.noResults = false;
    document.grid.cellLength[5] = 300;  // damaged lengths
    document.grid.cellLength[6] = -4;

    RecordingDeviceContext dc;
    paintTable(dc, document);
    constexpr int kFirstCell = 17;  // after eleven headings, the unit and five row labels
    ASSERT_EQ(dc.texts.size(), kFirstCell + 20u);
    const auto& seven = dc.texts[kFirstCell + 0];
    EXPECT_EQ(seven.x, 188);
    EXPECT_EQ(seven.y, 70);
    EXPECT_EQ(seven.bytes, "1234567");
    const auto& one = dc.texts[kFirstCell + 1];
    EXPECT_EQ(one.x, 236);
    EXPECT_EQ(one.y, 90);
    EXPECT_EQ(one.bytes, "7");
    EXPECT_EQ(dc.texts[kFirstCell + 5].count, 7);
    EXPECT_EQ(dc.texts[kFirstCell + 6].count, 0);
}

TEST(PaintGraph, WorkedExampleCallByCall) {
    RecordingDeviceContext dc;
    paintGraph(dc, workedExample());
    const Lines expected = kGraphFrame + bar(5, "(0,255,0)", "50 191 90 291") +
                           bar(6, "(0,255,255)", "200 259 240 291") + bar(7, "(255,0,0)", "310 273 350 291") +
                           bar(8, "(255,0,255)", "420 284 460 291") + bar(9, "(255,255,0)", "530 282 570 291");
    EXPECT_EQ(dc.calls, expected);
}

TEST(PaintGraph, NoRevenueDrawsThePanelAndLabelsButNoBar) {
    for (const char* revenue : {"0", "", "abc", "-120000"}) {
        RecordingDeviceContext dc;
        paintGraph(dc, graphCells(revenue, {"38142", "21840", "7840", "11180"}));
        EXPECT_EQ(dc.calls, kGraphFrame) << revenue;
    }
}

struct BarCase {
    const char* name;
    const char* revenue;
    std::array<const char*, 4> taxes;
    std::vector<Fill> bars;  // after the revenue bar
};

constexpr Colour kCyan = colours::kCyan;
constexpr Colour kRed = colours::kRed;
constexpr Colour kYellow = colours::kYellow;

TEST(PaintBars, HeightsAndSlots) {
    const BarCase cases[] = {
        {"an empty slot moves no other bar", "120000", {"0", "0", "0", "11180"}, {{{530, 282, 570, 291}, kYellow}}},
        {"a refund draws no bar", "1000", {"-50", "100", "0", "0"}, {{{310, 281, 350, 291}, kRed}}},
        {"12.5 goes up", "8", {"1", "0", "0", "0"}, {{{200, 278, 240, 291}, kCyan}}},
        {"0.5 goes up", "200", {"1", "0", "0", "0"}, {{{200, 290, 240, 291}, kCyan}}},
        {"below a half covers no pixel", "201", {"1", "0", "0", "0"}, {{{200, 291, 240, 291}, kCyan}}},
        {"equal to the revenue", "5000", {"5000", "0", "0", "0"}, {{{200, 191, 240, 291}, kCyan}}},
        {"200 % reaches into the table", "100", {"200", "0", "0", "0"}, {{{200, 91, 240, 291}, kCyan}}},
        {"exponent forms", "1.00E14", {"3.00E13", "0", "0", "0"}, {{{200, 261, 240, 291}, kCyan}}},
        {"too tall for 16 bits is clamped", "1", {"9999999", "0", "0", "0"}, {{{200, 191 + 100 - 32767, 240, 291}, kCyan}}},
    };
    for (const BarCase& c : cases) {
        RecordingDeviceContext dc;
        paintGraph(dc, graphCells(c.revenue, c.taxes));
        ASSERT_GE(dc.fills.size(), 2u) << c.name;
        EXPECT_EQ(dc.fills[1], (Fill{{50, 191, 90, 291}, colours::kGreen})) << c.name;
        EXPECT_EQ(std::vector<Fill>(dc.fills.begin() + 2, dc.fills.end()), c.bars) << c.name;
    }
}

// A tax too wide for its cell still gets the bar its figure gives: 10,308,313 of 3,850,000
// is 267.7 % (268 px); two digits of it, 1.0E7, would draw 260. A refund keeps its sign.
TEST(PaintBars, ExponentCellsKeepTheBarTheFigureGives) {
    ScenarioValues figures;
    figures.values[cellIndex(Scenario::ShortTerm, ResultRow::Revenue)] = 3'850'000;
    figures.values[cellIndex(Scenario::ShortTerm, ResultRow::Tax)] = 10'308'313;
    figures.values[cellIndex(Scenario::ReducedRate, ResultRow::Tax)] = -1'499'999;
    CaseDocument document;
    document.grid = fillResultGrid(figures);
    document.noResults = false;
    RecordingDeviceContext dc;
    paintGraph(dc, document);
    EXPECT_EQ(textOf(document.grid.cellText[cellIndex(Scenario::ShortTerm, ResultRow::Tax)]), "1.031E7");
    ASSERT_GE(dc.fills.size(), 2u);
    EXPECT_EQ(std::vector<Fill>(dc.fills.begin() + 2, dc.fills.end()), (std::vector<Fill>{{{200, 23, 240, 291}, kCyan}}));
}

TEST(PaintBars, PlacesBarsFromTheOriginItIsGiven) {
    RecordingDeviceContext dc;
    paintBars(dc, workedExample(), 10, 0);
    ASSERT_EQ(dc.fills.size(), 5u);
    EXPECT_EQ(dc.fills[0].rect, (Rect{60, 10, 100, 110}));
    EXPECT_EQ(dc.fills[4].rect, (Rect{540, 101, 580, 110}));
}

// paintWindow runs both painters on one context; each leaves what it promises.
TEST(Painters, LeaveTheContextAsTheyPromiseAndEveryObjectDeleted) {
    const CaseDocument documents[] = {workedExample(), graphCells("0", {"1", "1", "1", "1"}),
                                      graphCells("100", {"200", "-1", "0", "9999999"})};
    for (const CaseDocument& document : documents) {
        RecordingDeviceContext dc;
        paintTable(dc, document);
        EXPECT_EQ(dc.mode, BackgroundMode::kOpaque);
        EXPECT_EQ(dc.background, colours::kBlue);
        EXPECT_EQ(dc.textColour, colours::kBlack);
        EXPECT_EQ(dc.x, -1);  // the table moves no pen
        paintGraph(dc, document);
        EXPECT_EQ(dc.mode, BackgroundMode::kOpaque);
        EXPECT_EQ(dc.background, colours::kBlue);
        EXPECT_EQ(dc.textColour, colours::kWhite);
        EXPECT_EQ(dc.x, 612);
        EXPECT_EQ(dc.y, 291);
        EXPECT_EQ(dc.brush, RecordingDeviceContext::kStockBrush);
        EXPECT_EQ(dc.pen, RecordingDeviceContext::kStockPen);
        EXPECT_GT(dc.created(), 2);
        EXPECT_EQ(dc.leaked(), 0);
        EXPECT_TRUE(dc.misuse.empty()) << dc.misuse.front();
    }
}

struct LabelCase {
    std::string_view bytes;
    const char* characters;
    std::size_t count;
};

TEST(Labels, ByteCountsAndCharacters) {
    const LabelCase cases[] = {
        {kTableLabels[0], "短期譲渡", 8},      {kTableLabels[1], "５年以下", 8},
        {kTableLabels[2], "長期譲渡", 8},      {kTableLabels[3], "５ 年 超", 8},
        {kTableLabels[4], "10年以下", 8},      {kTableLabels[5], "軽減税率", 8},
        {kTableLabels[6], "長期譲渡", 8},      {kTableLabels[7], "10 年 超", 8},
        {kTableLabels[8], "買換適用", 8},      {kTableLabels[9], "長期譲渡", 8},
        {kTableLabels[10], "10 年 超", 8},     {kTableLabels[11], "譲渡所得金額", 12},
        {kTableLabels[12], "譲渡収入", 8},     {kTableLabels[13], "譲渡費用", 8},
        {kTableLabels[14], "譲渡税額", 8},     {kTableLabels[15], "税引後手取額", 12},
        {kUnitLabel, "単位：千円", 10},        {kRevenueCaption, "譲渡収入", 8},
        {kTaxCaption, "譲渡税額", 8},          {kScenarioShortNames[0], "短期", 4},
        {kScenarioShortNames[1], "長期", 4},   {kScenarioShortNames[2], "軽減", 4},
        {kScenarioShortNames[3], "買換", 4},
    };
    for (const LabelCase& c : cases) {
        EXPECT_EQ(c.bytes.size(), c.count) << c.characters;
        EXPECT_EQ(decodeCp932(c.bytes), c.characters);
    }
}

}  // namespace
}  // namespace quovel
