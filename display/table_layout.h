// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where the results table stands in the client area, in pixels: shared by the painter and by
// quovel-calc's terminal picture of the same table.

#include <array>

#include "display/device_context.h"
#include "engine/simulation.h"

namespace quovel {

inline constexpr Rect kTableBand{0, 0, 612, 180};  // blue behind the whole table
inline constexpr int kLabelColumnX = 32;  // the unit and the row labels
// The scenario columns' left edges, in scenario order; a cell ends at its column's edge + 56.
inline constexpr std::array<int, kScenarioCount> kScenarioColumnX = {188, 300, 412, 524};
// Lines 0-2 carry the headings and the unit, lines 3-7 the five rows.
inline constexpr std::array<int, 8> kLineY = {10, 30, 50, 70, 90, 110, 130, 150};
inline constexpr int kFirstRowLine = 3;
// Heading lines per scenario column; labels 0-10 fill them in order, 11-15 are the rows.
inline constexpr std::array<int, kScenarioCount> kHeadingLines = {2, 3, 3, 3};
inline constexpr int kFirstRowLabel = 11;
inline constexpr int kHeadingIndent = 8;  // headings stand this far left of their column

}  // namespace quovel
