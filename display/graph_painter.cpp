// SPDX-License-Identifier: GPL-3.0-or-later
#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <limits>

#include "display/graph_layout.h"
#include "display/labels.h"
#include "display/painters.h"

namespace quovel {

namespace {

constexpr int kBaselineY = 291;

struct Place {
    int x;
    int y;
};
constexpr Place kRevenueCaptionAt{40, 320};
constexpr Place kTaxCaptionAt{348, 320};
// Under the tax bars; these stand 112 pixels apart while the slots are 110 apart.
constexpr std::array<Place, 4> kScenarioCaptionsAt = {{{200, 300}, {312, 300}, {424, 300}, {536, 300}}};

constexpr int kRevenueCell = cellIndex(Scenario::ShortTerm, ResultRow::Revenue);

struct TaxBar {
    int cell;
    Colour colour;
    int slotLeft;
};
constexpr std::array<TaxBar, kScenarioCount> kTaxBars = {{
    {cellIndex(Scenario::ShortTerm, ResultRow::Tax), colours::kCyan, kTaxSlotLeft[0]},
    {cellIndex(Scenario::LongTerm, ResultRow::Tax), colours::kRed, kTaxSlotLeft[1]},
    {cellIndex(Scenario::ReducedRate, ResultRow::Tax), colours::kMagenta, kTaxSlotLeft[2]},
    {cellIndex(Scenario::Replacement, ResultRow::Tax), colours::kYellow, kTaxSlotLeft[3]},
}};

void text(DeviceContext& dc, Place at, std::string_view bytes) {
    dc.textOut(at.x, at.y, bytes.data(), static_cast<int>(bytes.size()));
}

// Pixels for a tax's share of the revenue, held to what a 16-bit height can take.
std::int16_t barHeight(double share) {
    const std::int32_t pixels = roundToPixels(100 * share);
    return static_cast<std::int16_t>(std::clamp<std::int32_t>(
        pixels, std::numeric_limits<std::int16_t>::min(), std::numeric_limits<std::int16_t>::max()));
}

void fillWithNewBrush(DeviceContext& dc, const Rect& rect, Colour colour) {
    const DcObject brush = dc.createSolidBrush(colour);
    const DcObject kept = dc.select(brush);
    dc.fillRect(rect, brush);
    dc.select(kept);
    dc.deleteObject(brush);
}

}  // namespace

double readCellFigure(const FieldText& cell) {
    std::string_view text = textOf(cell);
    while (!text.empty() && (text.front() == ' ' || (text.front() >= '\t' && text.front() <= '\r')))
        text.remove_prefix(1);
    if (text.size() > 1 && text.front() == '+' && text[1] != '-') text.remove_prefix(1);
    double value = 0;
    if (std::from_chars(text.data(), text.data() + text.size(), value).ec != std::errc{}) return 0;
    return value;
}

void paintGraph(DeviceContext& dc, const CaseDocument& document, Language language) {
    if (document.noResults) return;
    const PainterLabels& labels = painterLabels(language);

    const DcObject blue = dc.createSolidBrush(colours::kBlue);
    const DcObject keptBrush = dc.select(blue);
    dc.fillRect(kGraphPanel, blue);
    const DcObject yellow = dc.createPen(colours::kYellow);
    const DcObject keptPen = dc.select(yellow);
    dc.rectangle(kGraphPanel);  // the frame; its inside gets the blue brush once more
    dc.moveTo(kGraphPanel.left, kBaselineY);
    dc.lineTo(kGraphPanel.right, kBaselineY);

    dc.setBackgroundMode(BackgroundMode::kOpaque);
    dc.setBackgroundColour(colours::kBlue);
    dc.setTextColour(colours::kYellow);
    text(dc, kRevenueCaptionAt, labels.revenueCaption);
    text(dc, kTaxCaptionAt, labels.taxCaption);
    dc.setTextColour(colours::kWhite);
    for (std::size_t s = 0; s < kScenarioCaptionsAt.size(); ++s) text(dc, kScenarioCaptionsAt[s], labels.scenarioShortNames[s]);

    dc.select(keptBrush);
    dc.deleteObject(blue);
    dc.select(keptPen);
    dc.deleteObject(yellow);

    paintBars(dc, document, kGraphOriginX, kGraphOriginY);
}

void paintBars(DeviceContext& dc, const CaseDocument& document, int originX, int originY) {
    const double revenue = readCellFigure(document.grid.cellText[kRevenueCell]);
    // Shares of a revenue that is not positive mean nothing: no bar at all, and no division.
    if (!(revenue > 0)) return;

    const int bottom = originY + kBarBottom;
    const int revenueLeft = originX + kRevenueSlotLeft;
    fillWithNewBrush(dc, {revenueLeft, originY + kFullTop, revenueLeft + kBarWidth, bottom}, colours::kGreen);

    for (const TaxBar& bar : kTaxBars) {
        const double tax = readCellFigure(document.grid.cellText[bar.cell]);
        if (!(tax > 0)) continue;  // no tax, or a refund: the slot stays empty
        const int height = barHeight(tax / revenue);
        const int left = originX + bar.slotLeft;
        fillWithNewBrush(dc, {left, originY + kFullTop + (kFullHeight - height), left + kBarWidth, bottom},
                         bar.colour);
    }
}

void showGraph(ClientSurface& window, const CaseDocument& document, Language language) {
    DeviceContext& dc = window.getDc();
    paintGraph(dc, document, language);
    window.releaseDc(dc);
}

}  // namespace quovel
