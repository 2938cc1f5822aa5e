// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/owners.h"

#include <charconv>
#include <utility>

#include "engine/sale_parts.h"

namespace quovel {

namespace {

std::optional<std::int64_t> positiveNumber(std::string_view text) {
    std::int64_t n = 0;
    const char* const end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, n);
    if (text.empty() || text.front() == '-' || ec != std::errc() || ptr != end) return std::nullopt;
    return n;
}

sale::Wide gcd(sale::Wide a, sale::Wide b) {
    while (b != 0) a = std::exchange(b, a % b);
    return a < 0 ? -a : a;
}

}  // namespace

std::optional<Share> parseShare(std::string_view text) {
    const auto slash = text.find('/');
    if (slash == std::string_view::npos) return std::nullopt;
    const auto n = positiveNumber(text.substr(0, slash));
    const auto d = positiveNumber(text.substr(slash + 1));
    if (!n || !d || *d == 0 || *d > 1'000'000'000) return std::nullopt;
    return Share{*n, *d};
}

std::string shareText(Share s) { return std::to_string(s.numerator) + "/" + std::to_string(s.denominator); }

namespace sale {

Yen shareOf(Yen yen, Share s) { return floorDiv(Wide(yen) * s.numerator, s.denominator); }

std::optional<SaleError> shareError(const Share& s) {
    if (s.denominator <= 0 || s.numerator <= 0 || s.numerator > s.denominator)
        return saleError("share", "持分は0より大きく1以下で入力してください", "a share must be above 0 and at most 1");
    return std::nullopt;
}

}  // namespace sale

HouseholdOutcome computeHousehold(RuleSetId rules, const SaleAmounts& amounts, std::span<const Owner> owners) {
    if (owners.empty() || owners.size() > std::size_t(kMaxOwners))
        return sale::saleError("share", "共有者は1人から4人までです", "there must be one to four owners");
    // The shares' sum as an exact fraction.
    sale::Wide num = 0, den = 1;
    for (std::size_t i = 0; i < owners.size(); ++i) {
        const Owner& o = owners[i];
        if (auto e = sale::shareError(o.share)) {
            e->owner = int(i);
            return *e;
        }
        num = num * o.share.denominator + sale::Wide(o.share.numerator) * den;
        den *= o.share.denominator;
        const sale::Wide g = gcd(num, den);
        num /= g;
        den /= g;
    }
    if (num != den)
        return sale::saleError("share", "持分の合計が1になりません", "the shares do not sum to 1");

    HouseholdResult out;
    for (std::size_t i = 0; i < owners.size(); ++i) {
        SaleDetails d = owners[i].details;
        d.share = owners[i].share;
        SaleOutcome one = computeSale(rules, amounts, d);
        if (auto* e = std::get_if<SaleError>(&one)) {
            e->owner = int(i);
            return *e;
        }
        SaleResult& r = std::get<SaleResult>(one);
        const std::optional<Scenario> best = bestRegime(r);
        for (int i = 0; i < kScenarioCount; ++i) {
            out.tax[i] += r.regimes[i].tax;
            out.netProceeds[i] += r.regimes[i].netProceeds;
        }
        if (best) out.bestTax += r.regime(*best).tax;
        out.best.push_back(best);
        out.owners.push_back(std::move(r));
    }
    return out;
}

}  // namespace quovel
