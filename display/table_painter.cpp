// SPDX-License-Identifier: GPL-3.0-or-later
#include <algorithm>
#include <array>

#include "display/labels.h"
#include "display/painters.h"
#include "display/table_layout.h"

namespace quovel {

namespace {

constexpr std::array<int, 16> kLabelByteCounts = {8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 12, 8, 8, 8, 12};

constexpr bool countsMatchLabels(const PainterLabels& labels) {
    for (std::size_t i = 0; i < labels.table.size(); ++i)
        if (labels.table[i].size() != static_cast<std::size_t>(kLabelByteCounts[i])) return false;
    return true;
}
static_assert(countsMatchLabels(kJapaneseLabels) && countsMatchLabels(kEnglishLabels),
              "a label's bytes and the count passed for it disagree");

void text(DeviceContext& dc, int x, int y, std::string_view bytes) {
    dc.textOut(x, y, bytes.data(), static_cast<int>(bytes.size()));
}

}  // namespace

void paintTable(DeviceContext& dc, const CaseDocument& document, Language language) {
    if (document.noResults) return;
    const PainterLabels& labels = painterLabels(language);

    const DcObject blue = dc.createSolidBrush(colours::kBlue);
    const DcObject kept = dc.select(blue);
    dc.fillRect(kTableBand, blue);
    dc.select(kept);
    dc.deleteObject(blue);

    dc.setBackgroundMode(BackgroundMode::kOpaque);
    dc.setBackgroundColour(colours::kBlue);
    dc.setTextColour(colours::kYellow);
    int label = 0;
    for (int s = 0; s < kScenarioCount; ++s) {
        for (int line = 0; line < kHeadingLines[s]; ++line, ++label) {
            dc.textOut(kScenarioColumnX[s] - kHeadingIndent, kLineY[line], labels.table[label].data(),
                       kLabelByteCounts[label]);
        }
    }

    dc.setTextColour(colours::kWhite);
    text(dc, kLabelColumnX, kLineY[0], labels.unit);
    for (int row = 0; row < kRowCount; ++row, ++label) {
        dc.textOut(kLabelColumnX, kLineY[kFirstRowLine + row], labels.table[label].data(),
                   kLabelByteCounts[label]);
    }

    const ResultGrid& grid = document.grid;
    for (int k = 0; k < kCellCount; ++k) {
        // The grid keeps its texts within their fields; a damaged length must not read past one.
        const int count = std::clamp<int>(grid.cellLength[k], 0, kMaxTextBytes);
        dc.textOut(kScenarioColumnX[k / kRowCount] + grid.cellX[k], kLineY[kFirstRowLine + k % kRowCount],
                   grid.cellText[k].data(), count);
    }

    dc.setTextColour(colours::kBlack);
}

void showTable(ClientSurface& window, const CaseDocument& document, Language language) {
    DeviceContext& dc = window.getDc();
    paintTable(dc, document, language);
    window.releaseDc(dc);
}

}  // namespace quovel
