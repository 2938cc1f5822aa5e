// SPDX-License-Identifier: GPL-3.0-or-later
#include <algorithm>

#include "engine/sale_parts.h"

namespace quovel {

namespace sale {

Yen floorDiv(Wide n, Wide d) {
    Wide q = n / d;
    if (n % d != 0 && n < 0) --q;
    return static_cast<Yen>(q);
}

Wide pow10(int n) {
    Wide p = 1;
    while (n-- > 0) p *= 10;
    return p;
}

Yen times(Yen yen, Decimal rate) { return floorDiv(Wide(yen) * rate.units, pow10(rate.scale)); }

Yen cutDown(Yen yen, Yen step) { return floorDiv(yen, step) * step; }

Yen thousandsToYen(Decimal thousands) { return times(1000, thousands); }

}  // namespace sale

std::string thousandsText(Yen yen) {
    const bool negative = yen < 0;
    const unsigned long long magnitude = negative ? 0ULL - static_cast<unsigned long long>(yen) : yen;
    std::string text = std::to_string(magnitude / 1000);
    if (unsigned long long rest = magnitude % 1000; rest != 0) {
        std::string fraction = std::to_string(1000 + rest).substr(1);
        while (fraction.back() == '0') fraction.pop_back();
        text += '.' + fraction;
    }
    return negative ? '-' + text : text;
}

std::string yenText(Yen yen) {
    // The magnitude as unsigned, so the smallest Yen keeps its digits.
    const auto magnitude = yen < 0 ? 0 - static_cast<std::uint64_t>(yen) : static_cast<std::uint64_t>(yen);
    const std::string digits = std::to_string(magnitude);
    std::string text = yen < 0 ? "-" : "";
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) text += ',';
        text += digits[i];
    }
    return text;
}

std::string thousandsGrouped(Yen yen) {
    const std::string exact = thousandsText(yen);
    const std::size_t point = exact.find('.');
    const Yen whole = yen / 1000;  // toward zero, as the text's digits
    std::string text = (yen < 0 && whole == 0 ? "-" : "") + yenText(whole);
    if (point != std::string::npos) text += exact.substr(point);
    return text;
}

double toThousands(Yen yen) { return static_cast<double>(yen) / 1000.0; }

}  // namespace quovel
