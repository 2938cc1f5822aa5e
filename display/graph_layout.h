// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where the graph's bars stand, relative to the graph's origin (the panel's top-left corner,
// (0, 181) in the client area): shared by the painter and by what the area tells a screen
// reader about each bar.

#include <array>

#include "display/device_context.h"
#include "engine/simulation.h"

namespace quovel {

inline constexpr Rect kGraphPanel{0, 181, 612, 340};  // right and bottom exclusive
inline constexpr int kGraphOriginX = 0;
inline constexpr int kGraphOriginY = 181;
// Every bar stands on oy + 110; the revenue bar is 100 tall, the height of 100 %.
inline constexpr int kBarBottom = 110;
inline constexpr int kFullTop = 10;
inline constexpr int kFullHeight = 100;
inline constexpr int kBarWidth = 40;
inline constexpr int kRevenueSlotLeft = 50;
// In scenario order; each bar owns its slot whether or not another is drawn.
inline constexpr std::array<int, kScenarioCount> kTaxSlotLeft = {200, 310, 420, 530};

}  // namespace quovel
