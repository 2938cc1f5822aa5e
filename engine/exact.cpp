// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/exact.h"

#include <algorithm>

namespace quovel {

namespace {

bool digit(char c) { return c >= '0' && c <= '9'; }

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool sameLetters(std::string_view text, std::string_view word) {
    return text.size() == word.size() &&
           std::equal(text.begin(), text.end(), word.begin(), [](char a, char b) { return lower(a) == b; });
}

// nan, or nan( letters, digits and underscores ).
bool notANumber(std::string_view t) {
    if (t.size() < 3 || !sameLetters(t.substr(0, 3), "nan")) return false;
    t.remove_prefix(3);
    if (t.empty()) return true;
    if (t.front() != '(' || t.back() != ')') return false;
    t = t.substr(1, t.size() - 2);
    const auto nameChar = [](char c) { return digit(c) || c == '_' || (lower(c) >= 'a' && lower(c) <= 'z'); };
    return std::all_of(t.begin(), t.end(), nameChar);
}

// Ten times more and the digit, kept at kBeyondRange once past it.
std::int64_t shifted(std::int64_t units, int d) {
    if (units >= kBeyondRange / 10) return kBeyondRange;
    return units * 10 + d;
}

}  // namespace

std::optional<Exact> parseExact(std::string_view text, int decimals) {
    const bool negative = !text.empty() && text.front() == '-';
    if (negative) text.remove_prefix(1);
    if (sameLetters(text, "inf") || sameLetters(text, "infinity"))
        return Exact{negative ? -kBeyondRange : kBeyondRange};
    if (notANumber(text)) return Exact{kBeyondRange};

    const std::size_t point = text.find('.');
    const std::string_view whole = text.substr(0, point);
    const std::string_view fraction = point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
    if (whole.empty() && fraction.empty()) return std::nullopt;
    if (!std::all_of(whole.begin(), whole.end(), digit) || !std::all_of(fraction.begin(), fraction.end(), digit))
        return std::nullopt;

    std::int64_t units = 0;
    for (char c : whole) units = shifted(units, c - '0');
    const std::size_t places = std::size_t(decimals);
    for (std::size_t i = 0; i < places; ++i) units = shifted(units, i < fraction.size() ? fraction[i] - '0' : 0);
    const std::string_view rest = fraction.substr(std::min(fraction.size(), places));
    const bool finer = rest.find_first_not_of('0') != std::string_view::npos;
    // Rounded down: below zero a finer part takes one more unit away.
    if (negative) return Exact{-units - (finer ? 1 : 0), finer};
    return Exact{units, finer};
}

}  // namespace quovel
