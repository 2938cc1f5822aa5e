// SPDX-License-Identifier: GPL-3.0-or-later
// toCellText and the grid on arbitrary doubles, NaN, infinities and subnormals included.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/simulation.h"

namespace {

void check(bool ok) {
    if (!ok) std::abort();
}

// A cell fits its column and reads back as the figure: exactly while it is printed whole, and
// with its sign and within half its magnitude in exponent form, up to the largest doubles
// (cut to 1.7E308 or -1E308 where rounding up would read back as infinity).
void checkCell(double v) {
    const std::string text = quovel::toCellText(v);
    check(!text.empty() && text.size() <= quovel::kCellChars);
    if (!std::isfinite(v)) return;
    const double back = std::strtod(text.c_str(), nullptr);
    const double n = std::nearbyint(v);
    if (n >= -999'999 && n <= 9'999'999) {
        check(back == n && text != "-0");
    } else {
        check(std::signbit(back) == std::signbit(v) && std::fabs(back - v) <= 0.5 * std::fabs(v));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    quovel::ScenarioValues values;
    const std::size_t count = std::min<std::size_t>(size / sizeof(double), quovel::kCellCount);
    std::memcpy(values.values.data(), data, count * sizeof(double));
    for (double v : values.values) {
        checkCell(v);
        quovel::roundToPixels(v);
    }
    const quovel::ResultGrid grid = quovel::fillResultGrid(values);
    for (int k = 0; k < quovel::kCellCount; ++k) {
        check(grid.cellLength[k] >= 1 && grid.cellLength[k] <= quovel::kCellChars);
        check(grid.cellX[k] == (quovel::kCellChars - grid.cellLength[k]) * quovel::kCharWidth);
        // The cell holds the text and its length, and nothing after it.
        const auto& cell = grid.cellText[k];
        const auto length = static_cast<std::size_t>(grid.cellLength[k]);
        check(std::string(cell.data(), length) == quovel::toCellText(values.values[k]));
        check(std::all_of(cell.begin() + grid.cellLength[k], cell.end(), [](char c) { return c == '\0'; }));
    }
    return 0;
}
