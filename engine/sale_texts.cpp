// SPDX-License-Identifier: GPL-3.0-or-later
// The texts of the sale computation, Japanese and English.

#include "engine/sale_parts.h"

namespace quovel {

namespace {

struct StructureRow {
    std::string_view key;
    std::string_view name;
    std::string_view english;
};

constexpr StructureRow kStructures[kStructureCount] = {
    {"wood", "木造", "wood"},
    {"mortar", "木骨モルタル造", "wood frame with mortar"},
    {"rc", "鉄骨鉄筋コンクリート造・鉄筋コンクリート造", "reinforced concrete"},
    {"brick", "れんが造・石造・ブロック造", "brick, stone or block"},
    {"steel4", "金属造（骨格材の肉厚4mm超）", "metal, frame over 4 mm"},
    {"steel3", "金属造（骨格材の肉厚3mm超4mm以下）", "metal, frame over 3 mm up to 4 mm"},
    {"steel", "金属造（骨格材の肉厚3mm以下）", "metal, frame 3 mm or less"},
};

// Name, and what selling later would be for.
struct RegimeTexts {
    Message name;
    Message forIt;
};

// Built on first use, not by every program at every start.
const RegimeTexts& regimeTexts(Scenario s) {
    static const RegimeTexts texts[kScenarioCount] = {
        {{"短期譲渡", "short-term"}, {"短期譲渡", "the short-term rate"}},
        {{"長期譲渡", "long-term"}, {"長期譲渡", "the long-term rate"}},
        {{"軽減税率", "reduced rate"}, {"軽減税率の特例", "the reduced rate"}},
        {{"買換特例", "replacement"}, {"買換えの特例", "the replacement provision"}},
    };
    return texts[static_cast<int>(s)];
}

}  // namespace

std::optional<Structure> parseStructure(std::string_view key) {
    for (int i = 0; i < kStructureCount; ++i) {
        if (kStructures[i].key == key) return static_cast<Structure>(i);
    }
    return std::nullopt;
}

std::string_view structureKey(Structure s) { return kStructures[static_cast<int>(s)].key; }
std::string_view structureName(Structure s) { return kStructures[static_cast<int>(s)].name; }
std::string_view structureEnglishName(Structure s) { return kStructures[static_cast<int>(s)].english; }

std::string_view costMethodKey(CostMethod m) {
    constexpr std::string_view keys[] = {"purchasePrice", "buildingCost", "standardPrice", "deemed5percent"};
    return keys[static_cast<int>(m)];
}

Message regimeName(Scenario s) { return regimeTexts(s).name; }

std::string_view notCheckedKey(NotChecked n) { return n == NotChecked::Holding ? "holding" : "residence"; }
std::string_view lossProvisionKey(LossProvision p) { return p == LossProvision::ReplacementHome ? "41の5" : "41の5の2"; }

namespace sale {

Message lawAmount(Yen yen) {
    if (yen > 0 && yen % 100'000'000 == 0) {
        const std::string n = yenText(yen / 100'000'000);
        return {n + "億円", n + "00 million yen"};
    }
    if (yen > 0 && yen % 10'000 == 0) {
        const std::string m = yenText(yen / 10'000);
        const std::string million = yen % 1'000'000 == 0 ? yenText(yen / 1'000'000) + " million yen" : yenText(yen) + " yen";
        return {m + "万円", million};
    }
    return {yenText(yen) + "円", yenText(yen) + " yen"};
}

Decimal lawValue(const RuleSet& rules, std::string_view name, Date day) {
    const RuleEntry* e = rules.find(name, day);
    return e ? e->value : Decimal{};
}

int lawWhole(const RuleSet& rules, std::string_view name, Date day) {
    const Decimal d = lawValue(rules, name, day);
    return static_cast<int>(d.units / pow10(d.scale));
}

Message lawAmountOf(const RuleSet& rules, std::string_view name, Date day) {
    return lawAmount(thousandsToYen(lawValue(rules, name, day)));
}

Message lawPercent(const RuleSet& rules, std::string_view name, Date day) {
    Decimal d = lawValue(rules, name, day);
    // A hundredth of the units' scale is the percentage's; trailing zeros go (0.050: 5).
    d.scale -= 2;
    while (d.scale > 0 && d.units % 10 == 0) {
        d.units /= 10;
        --d.scale;
    }
    for (; d.scale < 0; ++d.scale) d.units *= 10;
    const std::string n = decimalText(d);
    return {n + "%", n + " %"};
}

Message yearsAndMonths(int months) {
    const std::string y = std::to_string(months / 12), m = std::to_string(months % 12);
    if (months % 12 == 0) return {y + "年", y + " years"};
    return {y + "年" + m + "か月", y + " years and " + m + " months"};
}

std::string ordinalWord(int n) {
    constexpr std::string_view words[] = {"first", "second", "third", "fourth", "fifth",
                                          "sixth", "seventh", "eighth", "ninth", "tenth"};
    if (n >= 1 && n <= 10) return std::string(words[n - 1]);
    const int last = n % 10, tens = n % 100;
    const char* suffix = tens >= 11 && tens <= 13 ? "th" : last == 1 ? "st" : last == 2 ? "nd" : last == 3 ? "rd" : "th";
    return std::to_string(n) + suffix;
}

std::string numberWord(int n) {
    constexpr std::string_view words[] = {"one", "two", "three", "four", "five", "six", "seven", "eight", "nine", "ten"};
    return n >= 1 && n <= 10 ? std::string(words[n - 1]) : std::to_string(n);
}

Message reasonText(Reason r, int heldYears, Yen revenueLimit) {
    const std::string y = std::to_string(heldYears);
    switch (r) {
    case Reason::None:
        return {};
    case Reason::HeldOverFiveYears:
        return {"1月1日現在の所有期間が" + y + "年超（長期譲渡）", "held over " + y + " years at 1 January (long-term)"};
    case Reason::HeldFiveYearsOrLess:
        return {"1月1日現在の所有期間が" + y + "年以下（短期譲渡）", "held " + y + " years or less at 1 January (short-term)"};
    case Reason::HeldTenYearsOrLess:
        return {"1月1日現在の所有期間が" + y + "年以下", "held " + y + " years or less at 1 January"};
    case Reason::LivedUnderTenYears:
        return {"居住期間が" + y + "年未満", "lived there less than " + y + " years"};
    case Reason::NoReplacementHome:
        return {"買換資産がない", "no replacement home"};
    case Reason::LossNotDeferred:
        return {"譲渡損失のため繰延べる譲渡益がない", "a loss: no gain to defer"};
    case Reason::RevenueOverLimit:
        return {"譲渡収入が" + lawAmount(revenueLimit).ja + "超", "revenue over " + lawAmount(revenueLimit).en};
    case Reason::RelatedBuyer:
    case Reason::ClaimedRecently:
    case Reason::MovedOutTooLong:
    case Reason::ProvisionEnded:
    case Reason::NotLivedIn:
        return {};  // their texts name dates and are made with the condition (home_conditions.cpp)
    }
    return {};
}

Message nextRegimeHint(Scenario s, Date from, Yen taxSaved) {
    const Message& forIt = regimeTexts(s).forIt;
    const std::string yen = yenText(taxSaved);
    // The replacement provision's lower tax is a deferral, never a saving.
    const bool deferred = s == Scenario::Replacement;
    return {japaneseDateText(from) + "以後の譲渡なら" + forIt.ja + ": 税額 " + yen + "円少ない" + (deferred ? "（課税の繰延べ）" : ""),
            "sell on or after " + isoText(from) + " for " + forIt.en + ": tax " + yen + " yen less" +
                (deferred ? " now (deferred, not saved)" : "")};
}

}  // namespace sale

}  // namespace quovel
