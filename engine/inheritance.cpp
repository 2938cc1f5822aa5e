// SPDX-License-Identifier: GPL-3.0-or-later
// Inherited and gifted homes: the inheritance tax added to the cost (措法39) and the special
// deduction for an inherited vacant home (措法35③). The heir keeps the decedent's acquisition
// date and cost, so nothing here changes the holding period.

#include <algorithm>
#include <array>

#include "engine/sale_parts.h"

namespace quovel {

namespace {

struct AcquiredByRow {
    AcquiredBy value;
    std::string_view key;
};

constexpr std::array<AcquiredByRow, 3> kAcquiredBy = {{
    {AcquiredBy::Purchase, "purchase"},
    {AcquiredBy::Inheritance, "inheritance"},
    {AcquiredBy::Gift, "gift"},
}};

Decimal value(const RuleSet& rules, std::string_view name, Date day) { return sale::lawValue(rules, name, day); }

int whole(const RuleSet& rules, std::string_view name, Date day) { return sale::lawWhole(rules, name, day); }

}  // namespace

std::optional<AcquiredBy> parseAcquiredBy(std::string_view key) {
    for (const AcquiredByRow& r : kAcquiredBy) {
        if (r.key == key) return r.value;
    }
    return std::nullopt;
}

std::string_view acquiredByKey(AcquiredBy a) { return kAcquiredBy[static_cast<int>(a)].key; }

namespace sale {

std::optional<SaleError> inheritanceError(const SaleDetails& d) {
    if (d.inheritanceTaxAddition && !d.inherited)
        return saleError("inheritanceTaxAddition", "相続税額の加算には相続開始日も入力してください",
                         "an inheritance tax addition needs the day the inheritance began");
    if (d.vacantInheritedHome && !d.inherited)
        return saleError("inherited", "相続した空き家の特例には相続開始日も入力してください",
                         "the vacant inherited home needs the day the inheritance began");
    if (d.inherited && !d.sold)
        return saleError("sold", "相続開始日には譲渡日も入力してください", "a sale date is needed with the inheritance date");
    if (d.inherited && *d.sold < *d.inherited)
        return saleError("inherited", "相続開始日が譲渡日より後です", "the inheritance date is after the sale date");
    if (d.inherited && d.acquiredBy == AcquiredBy::Gift)
        return saleError("inherited", "贈与で取得した家に相続開始日は入力できません", "a home received as a gift has no inheritance date");
    if (d.heirs && !d.vacantInheritedHome)
        return saleError("heirs", "相続人の数は相続した空き家の特例に使います", "the number of heirs is for the vacant inherited home");
    if (d.heirs && (*d.heirs < 1 || *d.heirs > 1000))
        return saleError("heirs", "相続人の数は1から1000までで入力してください", "the number of heirs must be from 1 to 1000");
    if (d.vacantInheritedHome && d.inheritanceTaxAddition)
        return saleError("vacantHome", "相続した空き家の特例と相続税額の取得費加算は併用できません",
                         "the vacant inherited home cannot be combined with the inheritance tax addition");
    return std::nullopt;
}

Addition inheritanceAddition(const RuleSet& rules, const SaleDetails& d, Yen given, Yen gainWithout, Date sold) {
    Addition out;
    const int months = whole(rules, "inheritance.additionMonths", sold);
    const Date last = addMonths(*d.inherited, months);
    if (last < sold) {
        const Message within = yearsAndMonths(months);
        out.refused = {"相続開始から" + within.ja + "（" + japaneseDateText(last) + "）後の譲渡のため相続税額を取得費に加算できません",
                       "sold after " + isoText(last) + ", more than " + within.en + " after the inheritance: no inheritance tax added to the cost"};
        return out;
    }
    out.yen = std::clamp<Yen>(gainWithout, 0, given);
    return out;
}

VacantHome vacantHomeDeduction(const RuleSet& rules, const SaleDetails& d, Yen wholeRevenue, Date sold) {
    const RuleEntry* provision = rules.find("provision.vacantHome", sold);
    if (!provision) {
        if (const auto end = rules.endedBefore("provision.vacantHome", sold)) return {0, provisionEnded(*end).text};
        return {0, {"相続した空き家の特例の適用期間前の譲渡", "sold before the vacant inherited home provision began"}};
    }
    if (d.relatedBuyer)
        return {0, {"買主が特別の関係がある者のため空き家の特例なし", "no vacant-home deduction: sold to a related person"}};
    const Yen limit = thousandsToYen(value(rules, "vacantHome.revenueLimit", sold));
    if (wholeRevenue > limit)
        return {0, {"譲渡の対価の額（相続人全員の合計）が" + lawAmount(limit).ja + "超のため空き家の特例なし",
                    "no vacant-home deduction: the price, every heir's part together, is over " + lawAmount(limit).en}};
    const int years = whole(rules, "vacantHome.soldWithinYears", sold);
    const Date last = december31(d.inherited->year() + std::chrono::years(years));
    if (last < sold)
        return {0, {"相続開始から" + std::to_string(years) + "年を経過する日の属する年の12月31日（" + japaneseDateText(last) + "）後の譲渡のため空き家の特例なし",
                    "no vacant-home deduction: sold after " + isoText(last) + ", the " + ordinalWord(years) + " 31 December after the inheritance"}};
    const int heirs = d.heirs.value_or(1);
    const RuleEntry* many = rules.find("vacantHome.manyHeirs", sold);
    if (many && heirs >= static_cast<int>(many->value.units / pow10(many->value.scale))) {
        const Yen yen = thousandsToYen(value(rules, "vacantHome.deductionManyHeirs", sold));
        return {yen, {"相続した空き家の特別控除（相続人" + std::to_string(heirs) + "人、" + lawAmount(yen).ja + "）",
                      "the vacant inherited home deduction (" + std::to_string(heirs) + " heirs, " + lawAmount(yen).en + ")"}};
    }
    const Yen yen = thousandsToYen(value(rules, "vacantHome.deduction", sold));
    return {yen, {"相続した空き家の特別控除（" + lawAmount(yen).ja + "）", "the vacant inherited home deduction (" + lawAmount(yen).en + ")"}};
}

std::vector<Message> vacantHomeToConfirm() {
    return {
        {"被相続人が相続の直前に一人で住んでいたこと", "the decedent lived there alone just before the inheritance"},
        {"1981年5月31日以前に建築された家屋（区分所有建物を除く）であること",
         "the building was built on or before 1981-05-31 and is not a condominium unit"},
        {"家屋を耐震基準に適合させたか取り壊したこと", "the building was made earthquake-resistant or demolished"},
        {"相続の時から譲渡まで事業・貸付・居住に使っていないこと", "it was not used for business, rent or residence from the inheritance to the sale"},
    };
}

}  // namespace sale

}  // namespace quovel
