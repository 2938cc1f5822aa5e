// SPDX-License-Identifier: GPL-3.0-or-later
// The conditions the special deduction (35), the reduced rate (31の3) and the replacement
// provision (36の2) share: a buyer who is no relative, no such provision in the two previous
// years, and a sale by the third 31 December after the seller moved out.

#include "engine/sale_parts.h"

namespace quovel::sale {

namespace {

struct ProvisionRow {
    Provision provision;
    std::string_view key, ascii;
    Message name;  // {}: the special deduction's amount as the law writes it
};

const ProvisionRow kProvisions[kProvisionCount] = {
    {Provision::SpecialDeduction, "35", "35", {"{}の特別控除（措法35条）", "the {} special deduction (35)"}},
    {Provision::ReducedRate, "31の3", "31-3", {"軽減税率の特例（措法31条の3）", "the reduced rate (31の3)"}},
    {Provision::Replacement, "36の2", "36-2", {"買換えの特例（措法36条の2）", "the replacement provision (36の2)"}},
    {Provision::Exchange, "36の5", "36-5", {"交換の特例（措法36条の5）", "the exchange provision (36の5)"}},
    {Provision::LossReplacement, "41の5", "41-5",
     {"買換えの譲渡損失の特例（措法41条の5）", "the loss provision with a replacement home (41の5)"}},
    {Provision::LossSpecific, "41の5の2", "41-5-2",
     {"住宅ローンが残る家の譲渡損失の特例（措法41条の5の2）", "the loss provision for a home sold under its loan (41の5の2)"}},
};

// How far back an earlier sale's provision rules out one for this sale: from `nearest` to
// `farthest` years before the year of sale (0 is the year of sale itself). Unchanged for sales
// from 2014 on.
struct LookBack {
    Provision now, earlier;
    int nearest, farthest;
    std::string_view source;
};

constexpr std::string_view k3302 = "No.3302";  // マイホームを売ったときの特例
constexpr std::string_view k3305 = "No.3305";  // マイホームを売ったときの軽減税率の特例
constexpr std::string_view k3355 = "No.3355";  // 特定のマイホームを買い換えたときの特例
constexpr std::string_view k3370 = "No.3370";  // マイホームを買い換えた場合に譲渡損失が生じたとき
constexpr std::string_view k3390 = "No.3390";  // 住宅ローンが残っているマイホームを売却して譲渡損失が生じたとき

using P = Provision;
constexpr LookBack kLookBacks[] = {
    // 35: itself or a loss provision in the two previous years; the replacement or the exchange
    // in the year of sale or the two before.
    {P::SpecialDeduction, P::SpecialDeduction, 1, 2, k3302},
    {P::SpecialDeduction, P::LossReplacement, 1, 2, k3302},
    {P::SpecialDeduction, P::LossSpecific, 1, 2, k3302},
    {P::SpecialDeduction, P::Replacement, 0, 2, k3302},
    {P::SpecialDeduction, P::Exchange, 0, 2, k3302},
    // 31の3: itself in the two previous years.
    {P::ReducedRate, P::ReducedRate, 1, 2, k3305},
    // 36の2: 35, 31の3 or a loss provision in the two previous years.
    {P::Replacement, P::SpecialDeduction, 1, 2, k3355},
    {P::Replacement, P::ReducedRate, 1, 2, k3355},
    {P::Replacement, P::LossReplacement, 1, 2, k3355},
    {P::Replacement, P::LossSpecific, 1, 2, k3355},
    // 41の5 and 41の5の2: 31の3, 35, 36の2 or 36の5 in the two previous years; a loss provision
    // for another home's loss in the year of sale or the three before.
    {P::LossReplacement, P::ReducedRate, 1, 2, k3370},
    {P::LossReplacement, P::SpecialDeduction, 1, 2, k3370},
    {P::LossReplacement, P::Replacement, 1, 2, k3370},
    {P::LossReplacement, P::Exchange, 1, 2, k3370},
    {P::LossReplacement, P::LossReplacement, 0, 3, k3370},
    {P::LossReplacement, P::LossSpecific, 0, 3, k3370},
    {P::LossSpecific, P::ReducedRate, 1, 2, k3390},
    {P::LossSpecific, P::SpecialDeduction, 1, 2, k3390},
    {P::LossSpecific, P::Replacement, 1, 2, k3390},
    {P::LossSpecific, P::Exchange, 1, 2, k3390},
    {P::LossSpecific, P::LossReplacement, 0, 3, k3390},
    {P::LossSpecific, P::LossSpecific, 0, 3, k3390},
};

Message window(int nearest, int farthest) {
    if (nearest == 1) return {"前年・前々年", "the two previous years"};
    if (farthest == 2) return {"売った年・前年・前々年", "the year of sale or the two before"};
    return {"売った年・前年以前3年内", "the year of sale or the three before"};
}

}  // namespace

std::optional<SaleError> conditionsError(const SaleDetails& d) {
    if ((d.claimedIn || d.movedOut) && !d.sold)
        return saleError("sold", "特例を適用した年・住まなくなった日には譲渡日も入力してください",
                         "a sale date is needed with the year a provision was used or the moved-out date");
    if (d.claimedIn && (*d.claimedIn < 1000 || *d.claimedIn > int(d.sold->year())))
        return saleError("claimedIn", "特例を適用した年は譲渡の年以前の年で入力してください",
                         "the year a provision was used must be the year of sale or earlier");
    if (!d.claimed.empty() && !d.sold)
        return saleError("sold", "特例を適用した年には譲渡日も入力してください", "a sale date is needed with the year a provision was used");
    for (const Claimed& c : d.claimed) {
        if (c.year < 1000 || c.year > int(d.sold->year()))
            return saleError("claimed", "特例を適用した年は譲渡の年以前の年で入力してください",
                             "the year a provision was used must be the year of sale or earlier");
    }
    if (d.movedOut && d.movedIn && *d.movedOut < *d.movedIn)
        return saleError("movedOut", "住まなくなった日が入居日より前です", "the moved-out date is before the moved-in date");
    if (d.movedOut && d.acquired && *d.movedOut < *d.acquired)
        return saleError("movedOut", "住まなくなった日が取得日より前です", "the moved-out date is before the acquisition date");
    if (d.movedOut && *d.sold < *d.movedOut)
        return saleError("movedOut", "住まなくなった日が譲渡日より後です", "the moved-out date is after the sale date");
    return std::nullopt;
}

Date lastDayAfterMovingOut(const RuleSet& rules, Date movedOut, Date sold) {
    const int years = lawWhole(rules, "homeSale.movedOutYears", sold);
    return december31(movedOut.year() + std::chrono::years(years));
}

std::optional<Block> homeSaleBlock(const RuleSet& rules, const SaleDetails& d, Date sold) {
    if (d.relatedBuyer)
        return Block{Reason::RelatedBuyer,
                     {"買主が配偶者・直系血族など特別の関係がある者", "sold to the spouse, a lineal relative or another related person"}};
    if (d.movedOut) {
        const Date last = lastDayAfterMovingOut(rules, *d.movedOut, sold);
        const int years = lawWhole(rules, "homeSale.movedOutYears", sold);
        if (last < sold)
            return Block{Reason::MovedOutTooLong,
                         {"住まなくなった日から" + std::to_string(years) + "年を経過する日の属する年の12月31日（" + japaneseDateText(last) + "）後の譲渡",
                          "sold after " + isoText(last) + ", the " + ordinalWord(years) + " 31 December after moving out"}};
    }
    return std::nullopt;
}

std::optional<Block> claimedBlock(const RuleSet& rules, const SaleDetails& d, Provision now, Date sold) {
    std::vector<Claimed> claims = d.claimed;
    if (d.claimedIn) claims.insert(claims.begin(), Claimed{Provision::SpecialDeduction, *d.claimedIn});
    for (const LookBack& rule : kLookBacks) {
        if (rule.now != now) continue;
        for (const Claimed& c : claims) {
            const int ago = int(sold.year()) - c.year;
            if (c.provision != rule.earlier || ago < rule.nearest || ago > rule.farthest) continue;
            const std::string y = std::to_string(c.year), source(rule.source);
            const Message earlier = provisionName(c.provision, rules, sold), ruled = provisionName(now, rules, sold),
                          when = window(rule.nearest, rule.farthest);
            return Block{Reason::ClaimedRecently,
                         {y + "年に" + earlier.ja + "を適用（" + when.ja + "の適用で" + ruled.ja + "は受けられない、タックスアンサー" + source + "）",
                          earlier.en + " was used in " + y + ": its use in " + when.en + " rules out " + ruled.en +
                              " (tax answer " + source + ")"}};
        }
    }
    return std::nullopt;
}

Block provisionEnded(Date end) {
    return {Reason::ProvisionEnded, {"適用期限（" + japaneseDateText(end) + "）後の譲渡",
                                     "sold after the provision ended (" + isoText(end) + ")"}};
}

}  // namespace quovel::sale

namespace quovel {

std::optional<Provision> parseProvision(std::string_view key) {
    for (const auto& row : sale::kProvisions) {
        if (row.key == key || row.ascii == key) return row.provision;
    }
    return std::nullopt;
}

std::string_view provisionKey(Provision p) { return sale::kProvisions[static_cast<int>(p)].key; }
std::string_view provisionAscii(Provision p) { return sale::kProvisions[static_cast<int>(p)].ascii; }
Message provisionName(Provision p, const RuleSet& rules, Date day) {
    Message name = sale::kProvisions[static_cast<int>(p)].name;
    if (const auto at = name.ja.find("{}"); at != std::string::npos) {
        const Message amount = sale::lawAmountOf(rules, "specialDeduction", day);
        name.ja.replace(at, 2, amount.ja);
        name.en.replace(name.en.find("{}"), 2, amount.en);
    }
    return name;
}

}  // namespace quovel
