#include <algorithm>
#include <cmath>
#include <charconv>
#include <limits>
#include <string>

#include "engine/simulation.h"

namespace quovel {

namespace {

constexpr double kMaxPlainCell = 9'999'999;   // seven digits
constexpr double kMinPlainCell = -999'999;    // a sign and six digits

// Locale-independent: a windowing library may switch the C locale to one with a decimal comma.
std::string printed(double v, std::chars_format format, int precision) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, v, format, precision);
    return std::string(buffer, result.ptr);
}

// "1.031e+07" as "1.031E7": the «+» and the exponent's leading zeros would cost mantissa digits.
std::string exponentForm(double v, int precision) {
    const std::string text = printed(v, std::chars_format::scientific, precision);
    const std::size_t e = text.find('e');
    const char* digits = text.data() + e + 1;
    if (*digits == '+') ++digits;
    int exponent = 0;
    std::from_chars(digits, text.data() + text.size(), exponent);
    return text.substr(0, e) + 'E' + std::to_string(exponent);
}

}  // namespace

std::string toCellText(double v) {
    if (std::isnan(v)) return "nan";
    if (std::isinf(v)) return v > 0 ? "inf" : "-inf";

    const double n = std::nearbyint(v);  // the default rounding mode: ties to even
    if (n == 0) return "0";              // also for -0.4, which must not read "-0"
    // Already whole: the integer conversion writes the same digits, many times faster.
    if (n >= kMinPlainCell && n <= kMaxPlainCell) return std::to_string(static_cast<long>(n));

    // Too wide for the column: the most mantissa digits that still fit in seven characters
    // and still read back as a finite number (2E308 would not).
    for (int precision = kCellChars; precision >= 0; --precision) {
        std::string text = exponentForm(v, precision);
        double back = 0;
        const auto read = std::from_chars(text.data(), text.data() + text.size(), back);
        if (text.size() <= kCellChars && read.ec == std::errc{}) return text;
    }
    return v > 0 ? "1.7E308" : "-1E308";  // the largest magnitudes, cut rather than rounded up
}

ResultGrid fillResultGrid(const ScenarioValues& values) {
    ResultGrid grid;
    for (int k = 0; k < kCellCount; ++k) assignText(grid.cellText[k], toCellText(values.values[k]));
    for (int k = 0; k < kCellCount; ++k) {
        grid.cellLength[k] = static_cast<std::int16_t>(textOf(grid.cellText[k]).size());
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
