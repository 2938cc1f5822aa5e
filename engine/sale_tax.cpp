// SPDX-License-Identifier: GPL-3.0-or-later
// The four regimes under a dated rule set, in integer yen. Every rate and threshold is read
// from the rule set by name on the day of sale.

#include <algorithm>
#include <string>

#include "engine/deferral.h"
#include "engine/filing.h"
#include "engine/loss_relief.h"
#include "engine/sale_parts.h"
#include "engine/standard_price.h"

namespace quovel {

using namespace sale;

namespace {

// Reads entries by name on one day; remembers the first one missing instead of failing.
class Lookup {
public:
    Lookup(const RuleSet& rules, Date day) : rules_(rules), day_(day) {}

    Decimal operator()(std::string_view name) {
        if (const RuleEntry* e = rules_.find(name, day_)) return e->value;
        if (missing_.empty()) missing_ = name;
        return {};
    }
    Yen yen(std::string_view name) { return thousandsToYen((*this)(name)); }
    bool has(std::string_view name) const { return rules_.find(name, day_) != nullptr; }
    int whole(std::string_view name) {
        const Decimal d = (*this)(name);
        return static_cast<int>(d.units / pow10(d.scale));
    }
    const std::string& missing() const { return missing_; }

private:
    const RuleSet& rules_;
    Date day_;
    std::string missing_;  // names may be built on the fly
};

struct ResidentRates {
    Decimal income, prefecture, city;
};

ResidentRates ratesOf(Lookup& law, std::string_view prefix, bool designatedCity) {
    const std::string p(prefix);
    ResidentRates r{law(p + ".incomeTax"), law(p + ".prefectureTax"), law(p + ".cityTax")};
    // A designated city has its own split only where the law gives one (sales from 2017).
    const std::string city = "designatedCity." + p;
    if (designatedCity && law.has(city + ".prefectureTax")) {
        r.prefecture = law(city + ".prefectureTax");
        r.city = law(city + ".cityTax");
    }
    return r;
}

Decimal sum(Decimal a, Decimal b) {
    const int scale = std::max(a.scale, b.scale);
    return {static_cast<std::int64_t>(a.units * pow10(scale - a.scale) + b.units * pow10(scale - b.scale)), scale};
}

// The law of one day, read once.
struct Law {
    Decimal deemedShare;
    Yen specialDeduction;
    int longTermOver, reducedOver, replacementOver, yearsLived;
    ResidentRates shortTerm, longTerm, lower, upper;
    Yen reducedThreshold, revenueLimit;
    Decimal reconstruction, defence;
    Decimal withSurtax;  // 1 + every surtax
    Yen gainStep, taxStep;
    Decimal depreciationShare, depreciationCap;
    int halfYear;
    std::array<Decimal, kStructureCount> depreciationRate;
};

Law readLaw(Lookup& law, bool designatedCity) {
    Law l;
    l.deemedShare = law("cost.deemedShare");
    l.specialDeduction = law.yen("specialDeduction");
    l.longTermOver = law.whole("holding.longTermOver");
    l.reducedOver = law.whole("reducedRate.heldOver");
    l.replacementOver = law.whole("replacement.heldOver");
    l.yearsLived = law.whole("replacement.yearsLived");
    l.shortTerm = ratesOf(law, "shortTerm", designatedCity);
    l.longTerm = ratesOf(law, "longTerm", designatedCity);
    l.lower = ratesOf(law, "reducedRate.lower", designatedCity);
    l.upper = ratesOf(law, "reducedRate.upper", designatedCity);
    l.reducedThreshold = law.yen("reducedRate.threshold");
    l.revenueLimit = law.yen("replacement.revenueLimit");
    l.reconstruction = law("surtax.reconstruction");
    l.defence = law("surtax.defence");
    l.withSurtax = sum(sum(Decimal{1, 0}, l.reconstruction), l.defence);
    l.gainStep = law.yen("rounding.taxableGain");
    l.taxStep = law.yen("rounding.tax");
    l.depreciationShare = law("depreciation.share");
    l.depreciationCap = law("depreciation.cap");
    l.halfYear = law.whole("depreciation.halfYear");
    for (int i = 0; i < kStructureCount; ++i)
        l.depreciationRate[i] = law("depreciation.rate." + std::string(structureKey(static_cast<Structure>(i))));
    return l;
}

// The law of the last day asked for: a sweep computes thousands of sales on one day. The
// tables are constants, so the rule set's address names it.
struct DayLaw {
    Law law;
    std::string missing;
};

const DayLaw& lawOn(const RuleSet& rules, Date day, bool designatedCity) {
    thread_local const RuleSet* lastRules = nullptr;
    thread_local Date lastDay{};
    thread_local bool lastCity = false;
    thread_local DayLaw last;
    if (lastRules != &rules || lastDay != day || lastCity != designatedCity) {
        Lookup lookup(rules, day);
        last.law = readLaw(lookup, designatedCity);
        last.missing = lookup.missing();
        lastRules = &rules;
        lastDay = day;
        lastCity = designatedCity;
    }
    return last;
}

struct AmountField {
    Yen SaleAmounts::*member;
    std::string_view key, ja, en;
};

constexpr AmountField kAmountFields[] = {
    {&SaleAmounts::revenue, "revenue", "譲渡収入", "the revenue"},
    {&SaleAmounts::acquisitionCost, "acquisitionCost", "取得費", "the acquisition cost"},
    {&SaleAmounts::expenses, "expenses", "譲渡費用", "the expenses"},
    {&SaleAmounts::replacementPrice, "replacementPrice", "買換資産取得価額", "the replacement price"},
};

// Depreciation of a non-business building over whole years, at most the cap.
Yen depreciationOver(const Law& law, Yen building, Structure s, int years) {
    const Decimal share = law.depreciationShare;
    const Decimal rate = law.depreciationRate[static_cast<int>(s)];
    const Yen amount = floorDiv(Wide(building) * share.units * rate.units * years, pow10(share.scale + rate.scale));
    return std::min(amount, times(building, law.depreciationCap));
}

// Depreciation of the building's part of the cost; 6 months or more count as a year.
Yen depreciationOf(const Law& law, Yen building, Structure s, Date acquired, Date sold) {
    const int months = fullMonthsBetween(acquired, sold);
    return depreciationOver(law, building, s, months / 12 + (months % 12 >= law.halfYear ? 1 : 0));
}

int yearOf(Date d) { return static_cast<int>(d.year()); }

// A floor area in hundredths of a square metre: above 0, up to 10,000 m2, at most two decimals.
std::optional<std::int64_t> areaHundredths(Exact hundredths) {
    if (!(hundredths > 0 && hundredths <= 1'000'000) || hundredths.finer) return std::nullopt;
    return hundredths.units;
}

// Why the year built and floor area cannot give the building's cost; none when they can.
std::optional<SaleError> estimateError(const SaleDetails& d) {
    if (!d.buildingBuilt)
        return saleError("buildingBuilt", "建物の床面積には建築年も入力してください", "a floor area needs the year built");
    if (!d.buildingArea)
        return saleError("buildingArea", "建築年には建物の床面積も入力してください", "the year built needs the floor area");
    if (!areaHundredths(*d.buildingArea))
        return saleError("buildingArea", "建物の床面積は0より大きく10000㎡まで（小数2桁まで）で入力してください",
                         "the floor area must be above 0 and at most 10000 m2, with at most two decimals");
    if (!d.structure)
        return saleError("structure", "建築年・床面積には構造も入力してください", "the year built and floor area need the structure");
    if (!priceColumnOf(*d.structure))
        return saleError("structure", "建物の標準的な建築価額表にれんが造・石造・ブロック造の欄はありません: 建物の取得費を入力してください",
                         "the table of standard construction prices has no column for brick, stone or block: give the building cost");
    if (!d.acquired || !d.sold)
        return saleError("buildingBuilt", "建築年・床面積には取得日と譲渡日が必要です", "the year built and floor area need the acquisition and sale dates");
    const int year = *d.buildingBuilt;
    if (year > yearOf(*d.sold))
        return saleError("buildingBuilt", "建築年が譲渡の年より後です", "the year built is after the year of sale");
    if (year > yearOf(*d.acquired))
        return saleError("buildingBuilt", "建築年が取得の年より後です", "the year built is after the year of purchase");
    const StandardPriceTable& table = standardPriceTable();
    if (year < table.firstYear || year > table.lastYear) {
        const std::string first = std::to_string(table.firstYear), last = std::to_string(table.lastYear);
        return saleError("buildingBuilt",
                         "建築年" + std::to_string(year) + "年は建物の標準的な建築価額表（" + first + "年から" + last +
                             "年までの建築）にありません: 建物の取得費を入力してください",
                         "the year built " + std::to_string(year) + " is not in the table of standard construction prices (" +
                             first + " to " + last + "): give the building cost");
    }
    return std::nullopt;
}

// The building's part of the price paid for land and building together (whole yen, the whole
// property's): the standard price times the area, less the depreciation to the purchase when
// bought used, never more than the price paid.
BuildingEstimate estimateBuilding(const Law& law, const SaleDetails& d, Yen paid) {
    BuildingEstimate e;
    e.year = *d.buildingBuilt;
    e.structure = *d.structure;
    e.areaHundredths = *areaHundredths(*d.buildingArea);
    e.unitPrice = *standardUnitPrice(e.year, *priceColumnOf(e.structure));
    e.newCost = floorDiv(Wide(e.unitPrice) * e.areaHundredths, 100);
    e.boughtUsed = d.boughtUsed;
    Yen estimate = e.newCost;
    if (d.boughtUsed) {
        // Only the year built is known: the years are counted from it to the year bought.
        e.yearsToPurchase = yearOf(*d.acquired) - e.year;
        e.depreciationToPurchase = depreciationOver(law, e.newCost, e.structure, e.yearsToPurchase);
        estimate -= e.depreciationToPurchase;
    }
    e.capped = estimate > paid;
    e.building = std::min(estimate, paid);
    e.land = paid - e.building;
    return e;
}

// Income tax with its surtax, prefecture and city tax on the taxable gain.
void taxOn(RegimeResult& r, const Law& law, const ResidentRates& below, const ResidentRates& above, Yen threshold) {
    const Yen low = std::min(r.taxableGain, threshold);
    const Yen high = r.taxableGain - low;
    r.incomeTax = times(low, below.income) + times(high, above.income);
    // The total keeps one multiplication by 1 + the surtaxes; each surtax alone is its own.
    r.incomeTaxWithSurtax = cutDown(times(r.incomeTax, law.withSurtax), law.taxStep);
    r.parts.incomeTaxBase = r.incomeTax;
    r.parts.reconstructionSurtax = times(r.incomeTax, law.reconstruction);
    r.parts.defenceSurtax = times(r.incomeTax, law.defence);
    // Each resident tax is cut on its own: its parts are shown as taxed.
    r.prefectureTax = cutDown(times(low, below.prefecture) + times(high, above.prefecture), law.taxStep);
    r.cityTax = cutDown(times(low, below.city) + times(high, above.city), law.taxStep);
    r.parts.prefectureTax = r.prefectureTax;
    r.parts.cityTax = r.cityTax;
    r.residentTax = r.prefectureTax + r.cityTax;
    r.tax = r.incomeTaxWithSurtax + r.residentTax;
}

void ruleOut(RegimeResult& r, Reason why, Message text, std::optional<Date> from = std::nullopt) {
    r.applies = false;
    r.reason = why;
    r.reasonText = std::move(text);
    r.appliesFrom = from;
}

// The deduction the short-term, long-term and reduced-rate figures take, and why.
void chooseDeduction(SaleResult& out, const RuleSet& rules, const SaleDetails& d, const std::optional<Block>& block,
                     Yen ordinary, Yen wholeRevenue) {
    out.deduction = Deduction::Ordinary;
    out.deductionLimit = ordinary;
    if (d.vacantInheritedHome) {
        const VacantHome v = vacantHomeDeduction(rules, d, wholeRevenue, out.valuesOn);
        out.deduction = v.limit > 0 ? Deduction::VacantHome : Deduction::None;
        out.deductionLimit = v.limit;
        out.deductionText = v.text;
        out.toConfirm = vacantHomeToConfirm();
    } else if (block) {
        out.deduction = Deduction::None;
        out.deductionLimit = 0;
        out.deductionText = block->text;
    } else if (const auto claimed = claimedBlock(rules, d, Provision::SpecialDeduction, out.valuesOn)) {
        out.deduction = Deduction::None;
        out.deductionLimit = 0;
        out.deductionText = claimed->text;
    } else if (d.noSpecialDeduction) {
        out.deduction = Deduction::None;
        out.deductionLimit = 0;
        out.deductionText = {"特別控除を受けない", "the special deduction is not claimed"};
    }
}

// The conditions no later sale day mends, and the days past which no hint may point.
void applyConditions(SaleResult& out, const RuleSet& rules, const SaleDetails& d, const std::optional<Block>& block,
                     std::optional<Date> livedFrom) {
    RegimeResult& reduced = out.regimes[static_cast<int>(Scenario::ReducedRate)];
    RegimeResult& replacement = out.regimes[static_cast<int>(Scenario::Replacement)];
    if (d.vacantInheritedHome) {
        const Message notLived{"相続した空き家（相続人が住んでいない）", "an inherited vacant home the heir did not live in"};
        ruleOut(reduced, Reason::NotLivedIn, notLived);
        ruleOut(replacement, Reason::NotLivedIn, notLived);
    } else if (block) {
        ruleOut(reduced, block->reason, block->text);
        ruleOut(replacement, block->reason, block->text);
    } else {
        if (const auto b = claimedBlock(rules, d, Provision::ReducedRate, out.valuesOn)) ruleOut(reduced, b->reason, b->text);
        if (const auto b = claimedBlock(rules, d, Provision::Replacement, out.valuesOn)) ruleOut(replacement, b->reason, b->text);
    }
    if (const auto end = rules.endedBefore("provision.replacement", out.valuesOn))
        ruleOut(replacement, Reason::ProvisionEnded, provisionEnded(*end).text);

    // Moved out before living there long enough: the years lived never grow.
    if (d.movedOut && livedFrom && *d.movedOut < *livedFrom) replacement.appliesFrom.reset();
    std::optional<Date> lastDay;
    if (d.movedOut) lastDay = lastDayAfterMovingOut(rules, *d.movedOut, out.valuesOn);
    const auto past = [](RegimeResult& r, std::optional<Date> last) {
        if (r.appliesFrom && last && *last < *r.appliesFrom) r.appliesFrom.reset();
    };
    past(reduced, lastDay);
    past(replacement, lastDay);
    if (const RuleEntry* p = rules.find("provision.replacement", out.valuesOn)) past(replacement, p->until);
}

}  // namespace

namespace sale {

SaleError saleError(std::string_view field, std::string ja, std::string en) {
    return {field, {std::move(ja), std::move(en)}};
}

std::variant<Yen, SaleError> readAmount(Exact yen, std::string_view key, std::string_view ja, std::string_view en) {
    if (!(yen >= 0 && yen <= kMaxSaleYen))
        return saleError(key, std::string(ja) + "は0から1000000000000（千円）までで入力してください",
                         std::string(en) + " must be from 0 to 1000000000000 (thousand yen)");
    if (yen.finer)
        return saleError(key, std::string(ja) + "は1円単位（千円の小数3桁まで）で入力してください",
                         std::string(en) + " must be whole yen (at most three decimals in thousands)");
    return yen.units;
}

}  // namespace sale

SaleAmounts amountsOf(const Preconditions& t) {
    const auto yen = [](const FieldText& text) { return Yen(parseAmount(text)) * 1000; };
    return {yen(t.totalIncome), yen(t.transferRevenue), yen(t.acquisitionCost), yen(t.transferExpenses), yen(t.replacementPrice)};
}

SaleOutcome computeSale(RuleSetId id, const SaleAmounts& amounts, const SaleDetails& given) {
    if (id == RuleSetId::Original)
        return saleError("rules", "当初の税制はcomputeScenariosで計算します", "the original rules are computed by computeScenarios");
    const RuleSet& rules = ruleSet(id);

    Yen yen[4];
    for (int i = 0; i < 4; ++i) {
        const AmountField& f = kAmountFields[i];
        auto read = readAmount(Exact{amounts.*f.member}, f.key, f.ja, f.en);
        if (auto* e = std::get_if<SaleError>(&read)) return *e;
        yen[i] = std::get<Yen>(read);
    }

    // Dates. A sale without a date is a sale on the day the question is asked.
    SaleDetails d = given;
    if (!d.sold && d.askedOn.ok()) d.sold = d.askedOn;
    if (!d.sold) return saleError("sold", "譲渡日がありません", "no sale date and no day asked");
    if (d.sold && *d.sold < rules.firstSale)
        return saleError("sold", std::string(rules.title) + "は" + japaneseDateText(rules.firstSale) + "以後の譲渡に使います",
                     "the " + std::string(rules.key) + " rules are for sales on or after " + isoText(rules.firstSale));
    if (d.acquired && *d.sold < *d.acquired)
        return saleError("sold", "譲渡日が取得日より前です", "the sale date is before the acquisition date");
    if (d.movedIn && *d.sold < *d.movedIn)
        return saleError("movedIn", "入居日が譲渡日より後です", "the moved-in date is after the sale date");
    if (d.movedIn && d.yearsLived)
        return saleError("yearsLived", "入居日と居住年数はどちらか一方を入力してください", "give the moved-in date or the years lived, not both");
    if (d.yearsLived && (*d.yearsLived < 0 || *d.yearsLived > 200))
        return saleError("yearsLived", "居住年数は0から200までで入力してください", "the years lived must be from 0 to 200");
    if (auto e = conditionsError(d)) return *e;
    if (auto e = inheritanceError(d)) return *e;
    if (d.share) {
        if (auto e = shareError(*d.share)) return *e;
    }
    Yen addition = 0;
    if (d.inheritanceTaxAddition) {
        auto read = readAmount(*d.inheritanceTaxAddition, "inheritanceTaxAddition", "相続税額の加算額", "the inheritance tax addition");
        if (auto* e = std::get_if<SaleError>(&read)) return *e;
        addition = std::get<Yen>(read);
    }

    // The building.
    Yen building = 0;
    if (d.buildingCost) {
        auto read = readAmount(*d.buildingCost, "buildingCost", "建物の取得費", "the building cost");
        if (auto* e = std::get_if<SaleError>(&read)) return *e;
        building = std::get<Yen>(read);
        if (!d.structure)
            return saleError("structure", "建物の取得費には構造も入力してください", "a building cost needs its structure");
        if (!d.acquired || !d.sold)
            return saleError("buildingCost", "建物の取得費には取得日と譲渡日が必要です", "a building cost needs the acquisition and sale dates");
        if (building > yen[1])
            return saleError("buildingCost", "建物の取得費が取得費を超えています", "the building cost exceeds the acquisition cost");
    }
    // Without the contract's split, the standard construction price gives the building's part.
    const bool estimating = !d.buildingCost && (d.buildingBuilt || d.buildingArea);
    if (estimating) {
        if (auto e = estimateError(d)) return *e;
    }
    const Yen paid = yen[1];
    // The vacant home's limit counts the whole price, every heir's part together (措法35条3項).
    const Yen wholeRevenue = yen[0];
    // A co-owner's part of every whole amount.
    if (d.share) {
        for (Yen& y : yen) y = shareOf(y, *d.share);
        building = shareOf(building, *d.share);
    }
    const Yen R = yen[0], A = yen[1], E = yen[2], P = yen[3];

    // What the loss provisions take.
    std::optional<Yen> loanBalance, taxableIncome;
    std::vector<Message> lossNotes;
    if (d.loss.loanBalance) {
        auto read = readAmount(*d.loss.loanBalance, "loanBalance", "住宅ローン残高", "the loan balance");
        if (auto* e = std::get_if<SaleError>(&read)) return *e;
        loanBalance = std::get<Yen>(read);
        // Only the whole home's balance is known: each owner's part by his share.
        if (d.loss.wholeLoanBalance && d.share) {
            loanBalance = shareOf(*loanBalance, *d.share);
            const std::string s = shareText(*d.share);
            lossNotes.push_back({"住宅ローン残高は共有者ごとの入力がないため全体の残高を持分" + s + "で按分",
                                 "the loan balance is the whole home's, this co-owner's part taken by his share " + s});
        }
    }
    if (d.loss.taxableIncome) {
        auto read = readAmount(*d.loss.taxableIncome, "taxableIncome", "課税所得金額", "the taxable income");
        if (auto* e = std::get_if<SaleError>(&read)) return *e;
        taxableIncome = std::get<Yen>(read);
    }

    SaleResult out;
    out.rules = id;
    out.designatedCity = d.designatedCity;
    out.valuesOn = *d.sold;
    out.soldOnAskedDay = !given.sold;
    const DayLaw& day = lawOn(rules, out.valuesOn, d.designatedCity);
    const Law& law = day.law;
    if (!day.missing.empty())
        return saleError("rules", std::string(rules.title) + "に" + day.missing + "がありません",
                     "the " + std::string(rules.key) + " rules lack " + day.missing + " on " + isoText(out.valuesOn));

    out.defenceSurtax = law.defence.units != 0;
    out.revenue = R;
    out.expenses = E;
    out.acquisitionCost = A;
    out.replacementPrice = P;
    if (estimating) {
        out.estimate = estimateBuilding(law, d, paid);
        building = d.share ? shareOf(out.estimate->building, *d.share) : out.estimate->building;
    }
    out.buildingCost = building;
    if (d.buildingCost || estimating) out.depreciation = depreciationOf(law, building, *d.structure, *d.acquired, *d.sold);
    const Yen deemed = times(R, law.deemedShare);
    out.cost = std::max(A - out.depreciation, deemed);
    out.costMethod = deemed > A - out.depreciation ? CostMethod::Deemed
                     : estimating                  ? CostMethod::StandardPrice
                     : d.buildingCost              ? CostMethod::BuildingCost
                                                   : CostMethod::PurchasePrice;
    if (d.inheritanceTaxAddition) {
        const Addition a = inheritanceAddition(rules, d, addition, R - out.cost - E, out.valuesOn);
        out.inheritanceTaxAddition = a.yen;
        out.additionText = a.refused;
        out.cost += a.yen;
    }
    if (d.acquired) out.holding = holdingPeriod(*d.acquired, *d.sold);
    if (d.movedIn) out.yearsLived = fullYears(*d.movedIn, d.movedOut.value_or(*d.sold));
    if (d.yearsLived) out.yearsLived = d.yearsLived;
    out.share = d.share;
    out.acquiredBy = d.inherited ? AcquiredBy::Inheritance : d.acquiredBy;
    const std::optional<Block> block = homeSaleBlock(rules, d, out.valuesOn);
    chooseDeduction(out, rules, d, block, law.specialDeduction, wholeRevenue);

    const Yen gain = R - out.cost - E;
    for (int i = 0; i < kScenarioCount; ++i) {
        RegimeResult& r = out.regimes[i];
        r.regime = static_cast<Scenario>(i);
        if (r.regime == Scenario::Replacement) {
            // Only the part not reinvested is taxed now, less its share of cost and expenses.
            const Yen kept = R - P;
            r.gain = kept <= 0 ? 0 : floorDiv(Wide(kept) * R - Wide(out.cost + E) * kept, R);
            if (P > 0 && gain >= 0) r.deferral = deferralOf(R, out.cost, E, P);
        } else {
            r.gain = gain;
            r.specialDeduction = std::clamp<Yen>(gain, 0, out.deductionLimit);
        }
        r.taxableGain = cutDown(std::max<Yen>(0, r.gain - r.specialDeduction), law.gainStep);
        switch (r.regime) {
        case Scenario::ShortTerm: taxOn(r, law, law.shortTerm, law.shortTerm, 0); break;
        case Scenario::ReducedRate: taxOn(r, law, law.lower, law.upper, law.reducedThreshold); break;
        default: taxOn(r, law, law.longTerm, law.longTerm, 0); break;
        }
        r.netProceeds = R - E - r.tax;
    }

    // Eligibility: the revenue limit always, the periods when their dates are known.
    RegimeResult& shortTerm = out.regimes[0];
    RegimeResult& longTerm = out.regimes[1];
    RegimeResult& reduced = out.regimes[2];
    RegimeResult& replacement = out.regimes[3];
    const Yen limit = law.revenueLimit;
    std::optional<Date> livedFrom;
    if (d.movedIn) livedFrom = addYears(*d.movedIn, law.yearsLived);
    if (P == 0) ruleOut(replacement, Reason::NoReplacementHome, reasonText(Reason::NoReplacementHome, 0, limit));
    if (replacement.applies && gain < 0)
        ruleOut(replacement, Reason::LossNotDeferred, reasonText(Reason::LossNotDeferred, 0, limit));
    if (replacement.applies && R > limit) ruleOut(replacement, Reason::RevenueOverLimit, reasonText(Reason::RevenueOverLimit, 0, limit));
    if (out.holding) {
        const Date acquired = *d.acquired;
        if (out.holding->over(law.longTermOver)) {
            ruleOut(shortTerm, Reason::HeldOverFiveYears, reasonText(Reason::HeldOverFiveYears, law.longTermOver, limit));
        } else {
            ruleOut(longTerm, Reason::HeldFiveYearsOrLess, reasonText(Reason::HeldFiveYearsOrLess, law.longTermOver, limit),
                    firstJanuaryHeldOver(acquired, law.longTermOver));
        }
        if (!out.holding->over(law.reducedOver))
            ruleOut(reduced, Reason::HeldTenYearsOrLess, reasonText(Reason::HeldTenYearsOrLess, law.reducedOver, limit),
                    firstJanuaryHeldOver(acquired, law.reducedOver));
        if (replacement.applies && !out.holding->over(law.replacementOver)) {
            Date from = firstJanuaryHeldOver(acquired, law.replacementOver);
            if (livedFrom) from = std::max(from, *livedFrom);
            ruleOut(replacement, Reason::HeldTenYearsOrLess,
                    reasonText(Reason::HeldTenYearsOrLess, law.replacementOver, limit), from);
        }
    }
    if (replacement.applies && out.yearsLived && *out.yearsLived < law.yearsLived)
        ruleOut(replacement, Reason::LivedUnderTenYears, reasonText(Reason::LivedUnderTenYears, law.yearsLived, limit),
                livedFrom);
    applyConditions(out, rules, d, block, livedFrom);

    if (!d.acquired) out.notChecked.push_back(NotChecked::Holding);
    if (!d.movedIn && !d.yearsLived) out.notChecked.push_back(NotChecked::Residence);

    if (gain < 0) {
        const Yen income = d.loss.noIncomeGiven ? 0 : d.loss.totalIncome.value_or(amounts.totalIncome);
        if (!(income >= -kMaxSaleYen && income <= kMaxSaleYen))
            return saleError("totalIncome", "総所得金額は-1000000000000から1000000000000（千円）までの1円単位で入力してください",
                         "the total income must be whole yen from -1000000000000 to 1000000000000 (thousand yen)");
        LossCase c{-gain, income, R, P, out.holding, d.loss.replacementLoan, loanBalance, taxableIncome, {}, {}};
        if (block) c.blocked = block->text;
        for (const auto& [provision, claimed] : {std::pair{LossProvision::ReplacementHome, Provision::LossReplacement},
                                                std::pair{LossProvision::LoanBalance, Provision::LossSpecific}}) {
            if (const auto b = claimedBlock(rules, d, claimed, out.valuesOn)) c.claimed[static_cast<int>(provision)] = b->text;
        }
        if (d.vacantInheritedHome) c.blocked = Message{"相続した空き家（相続人が住んでいない）", "an inherited vacant home the heir did not live in"};
        out.loss = lossRelief(c, rules, out.valuesOn, law.withSurtax);
        if (out.loss->provision && d.loss.noIncomeGiven)
            lossNotes.push_back({"共有者ごとの所得金額の入力がないため今年の他の所得からの控除なし",
                                 "no income of this co-owner's own is given: nothing is set against this year's income"});
        out.loss->notes = std::move(lossNotes);
    }

    // The next regime only when selling later would lower the best tax of today.
    if (const auto best = bestRegime(out)) {
        const Yen bestTax = out.regime(*best).tax;
        for (const RegimeResult& r : out.regimes) {
            if (r.applies || !r.appliesFrom || r.tax >= bestTax) continue;
            if (!out.next || *r.appliesFrom < out.next->from)
                out.next = NextRegime{r.regime, *r.appliesFrom, {}, bestTax - r.tax};
        }
    }
    if (out.next) out.next->hint = nextRegimeHint(out.next->regime, out.next->from, out.next->taxSaved);
    out.filing = filingFor(out, d.sold);
    return out;
}

std::optional<Scenario> bestRegime(const SaleResult& r) {
    std::optional<Scenario> best;
    for (const RegimeResult& x : r.regimes) {
        if (x.applies && (!best || x.tax < r.regime(*best).tax)) best = x.regime;
    }
    return best;
}

Scenario lowestTaxRegime(const ScenarioValues& v) {
    Scenario best = Scenario::ShortTerm;
    for (int i = 1; i < kScenarioCount; ++i) {
        const auto s = static_cast<Scenario>(i);
        if (v.at(s, ResultRow::Tax) < v.at(best, ResultRow::Tax)) best = s;
    }
    return best;
}

}  // namespace quovel
