// SPDX-License-Identifier: GPL-3.0-or-later
#include <algorithm>
#include <bit>
#include <cmath>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>

#include "engine/simulation.h"

namespace quovel {

namespace {

constexpr double kMaxPlainCell = 9'999'999;   // seven digits
constexpr double kMinPlainCell = -999'999;    // a sign and six digits

char* copied(std::string_view text, char* out) { return std::copy(text.begin(), text.end(), out); }

// "1.031e+07" as "1.031E7": the «+» and the exponent's leading zeros would cost mantissa
// digits. Locale-independent: a windowing library may switch the C locale to one with a
// decimal comma. out has room for 32 bytes.
char* exponentForm(double v, int precision, char* out) {
    char printed[32];
    char* const end =
        std::to_chars(printed, printed + sizeof printed, v, std::chars_format::scientific, precision).ptr;
    char* p = std::find(printed, end, 'e');
    out = std::copy(printed, p, out);
    *out++ = 'E';
    if (*++p == '-') *out++ = '-';
    ++p;
    while (*p == '0' && p + 1 != end) ++p;
    return std::copy(p, end, out);
}

// Too wide for the column: the most mantissa digits that still fit in seven characters and
// still read back as a finite number (2E308 would not). The exponent has at least one digit,
// so "d.E7" leaves room for kCellChars - 4 digits after the point, one fewer with a sign.
char* wideText(double v, char* out) {
    if (std::isnan(v)) return copied("nan", out);
    if (std::isinf(v)) return copied(v > 0 ? "inf" : "-inf", out);
    for (int precision = kCellChars - 4 - (v < 0); precision >= 0; --precision) {
        char text[32];
        char* const end = exponentForm(v, precision, text);
        double back = 0;
        const auto read = std::from_chars(text, end, back);
        if (end - text <= kCellChars && read.ec == std::errc{}) return std::copy(text, end, out);
    }
    return copied(v > 0 ? "1.7E308" : "-1E308", out);  // the largest magnitudes, cut rather than rounded up
}

// The eight decimal digits of n < 10^8, leading zeros included, as ASCII bytes in memory
// order on a little-endian machine: halves, quarters and single digits split in all lanes
// of one word at once, with multiplications by reciprocals that are exact in these ranges.
std::uint64_t eightDigits(std::uint32_t n) {
    const std::uint64_t fours = n / 10000 | std::uint64_t{n % 10000} << 32;
    const std::uint64_t hundreds = (fours * 5243 >> 19) & 0x0000'007F'0000'007F;  // v / 100, v < 10^4
    const std::uint64_t pairs = hundreds | (fours - hundreds * 100) << 16;
    const std::uint64_t tens = (pairs * 103 >> 10) & 0x000F'000F'000F'000F;  // v / 10, v < 100
    return tens | (pairs - tens * 10) << 8;
}

// A whole number of at most seven characters as the eight bytes of its cell, built in a
// register and stored at once: stores of single bytes would stall the wider reads that
// soon follow. -0 gives "0".
int writeWhole(std::int32_t n, FieldText& cell) {
    const std::uint32_t magnitude = n < 0 ? 0u - static_cast<std::uint32_t>(n) : static_cast<std::uint32_t>(n);
    const std::uint64_t digits = eightDigits(magnitude);
    const int leadingZeros = digits == 0 ? 7 : std::countr_zero(digits) / 8;
    std::uint64_t bytes = (digits + 0x3030'3030'3030'3030) >> (8 * leadingZeros);
    int length = 8 - leadingZeros;
    if (n < 0) {
        bytes = bytes << 8 | '-';
        ++length;
    }
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(cell.data(), &bytes, sizeof bytes);
    } else {
        for (std::size_t i = 0; i < cell.size(); ++i) cell[i] = static_cast<char>(bytes >> (8 * i));
    }
    return length;
}

}  // namespace

int writeCellText(double v, FieldText& cell) {
    const double n = std::nearbyint(v);  // the default rounding mode: ties to even
    if (n >= kMinPlainCell && n <= kMaxPlainCell) return writeWhole(static_cast<std::int32_t>(n), cell);
    FieldText wide{};
    const char* const end = wideText(v, wide.data());
    cell = wide;
    return static_cast<int>(end - wide.data());
}

std::string toCellText(double v) {
    FieldText cell;
    return std::string(cell.data(), static_cast<std::size_t>(writeCellText(v, cell)));
}

ResultGrid fillResultGrid(const ScenarioValues& values) {
    ResultGrid grid;
    for (int k = 0; k < kCellCount; ++k) {
        grid.cellLength[k] = static_cast<std::int16_t>(writeCellText(values.values[k], grid.cellText[k]));
        grid.cellX[k] = static_cast<std::int16_t>((kCellChars - grid.cellLength[k]) * kCharWidth);
    }
    return grid;
}

std::int32_t roundToPixels(double x) {
    if (!(x > 0) && !(x < 0)) return 0;  // zero and NaN
    using Ext = long double;
    const Ext shifted = x > 0 ? Ext(x) + 0.5L : Ext(x) - 0.5L;
    constexpr Ext kLow = std::numeric_limits<std::int32_t>::min();
    constexpr Ext kHigh = std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(std::trunc(std::clamp(shifted, kLow, kHigh)));
}

}  // namespace quovel
