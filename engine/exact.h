// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A figure as the user wrote it, held exactly in whole units of its own (a yen for thousands
// of yen, a hundredth for square metres): no binary fraction between the text and the tax.

#include <compare>
#include <concepts>
#include <cstdint>
#include <optional>
#include <string_view>

namespace quovel {

// The whole units of a figure, rounded down, and whether a finer part was written: units <
// the figure < units + 1. Only text gives a finer part; the computation refuses it, or a
// figure out of range, in its turn with the entry's name. It compares exactly with whole units.
struct Exact {
    std::int64_t units = 0;
    bool finer = false;

    constexpr Exact() = default;
    // Explicit: a count of thousands is no count of yen.
    constexpr explicit Exact(std::int64_t whole, bool finerPart = false) : units(whole), finer(finerPart) {}

    bool operator==(const Exact&) const = default;
    friend constexpr bool operator==(Exact x, std::int64_t n) { return x.units == n && !x.finer; }
    friend constexpr std::strong_ordering operator<=>(Exact x, std::int64_t n) {
        if (x.units != n) return x.units <=> n;
        return x.finer ? std::strong_ordering::greater : std::strong_ordering::equal;
    }
    // A binary fraction is no figure: compare with whole units only.
    template <std::floating_point F>
    friend bool operator==(Exact, F) = delete;
    template <std::floating_point F>
    friend auto operator<=>(Exact, F) = delete;
};

// Past every range a figure is checked against: what a larger text, inf and nan are held as.
inline constexpr std::int64_t kBeyondRange = 1'000'000'000'000'000'000;

// Decimal text with `decimals` places to the unit ("1234.5675" with 3: 1234567 and finer):
// digits with an optional point and fraction, at least one digit, an optional leading minus;
// also inf, infinity and nan (nan(chars)) in any case, which every range refuses (nan as
// above it). None for any other text (a plus, a blank, an exponent).
std::optional<Exact> parseExact(std::string_view text, int decimals);

}  // namespace quovel
