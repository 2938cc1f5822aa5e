// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/answer_lines.h"

#include <algorithm>

#include "engine/standard_price.h"
#include "engine/sale_parts.h"

namespace quovel {

namespace {

bool has(const SaleResult& r, NotChecked n) {
    return std::find(r.notChecked.begin(), r.notChecked.end(), n) != r.notChecked.end();
}

std::string provisionName(LossProvision p) { return p == LossProvision::ReplacementHome ? "措法41の5" : "措法41の5の2"; }

}  // namespace

std::optional<Message> notCheckedLine(const SaleResult& r) {
    const bool holding = has(r, NotChecked::Holding), residence = has(r, NotChecked::Residence);
    if (holding && residence)
        return Message{"取得日・入居日が未入力のため、所有期間・居住期間による判定をしていません",
                       "no acquisition or moved-in date: neither the holding period nor the years lived were checked"};
    if (holding)
        return Message{"取得日が未入力のため、所有期間による判定をしていません",
                       "no acquisition date: the holding period was not checked"};
    if (residence)
        return Message{"入居日が未入力のため、居住期間による判定をしていません",
                       "no moved-in date: the years lived were not checked"};
    return std::nullopt;
}

std::optional<Message> deferralLine(const SaleResult& r) {
    const RegimeResult& replacement = r.regime(Scenario::Replacement);
    const auto& d = replacement.deferral;
    if (!d || !replacement.applies) return std::nullopt;
    const std::string gain = yenText(d->deferredGain), cost = yenText(d->carriedCost);
    return Message{"買換特例は課税の繰延べ: 繰延べる譲渡益 " + gain + "円、買換資産が引き継ぐ取得費 " + cost +
                       "円（買換資産を売るときに課税）",
                   "the replacement provision defers the tax: gain deferred " + gain + " yen, carried into the new home's cost " +
                       cost + " yen (taxed when that home is sold)"};
}

std::optional<Message> lossLine(const SaleResult& r) {
    if (!r.loss) return std::nullopt;
    const LossRelief& l = *r.loss;
    const std::string amount = yenText(l.amount);
    if (!l.provision)
        return Message{"譲渡損失 " + amount + "円: 損失の特例なし（" + l.reason.ja + "）、税額 0円",
                       "loss " + amount + " yen: no loss provision (" + l.reason.en + "), tax 0 yen"};
    const std::string name = provisionName(*l.provision), offset = yenText(l.offsetThisYear),
                      carry = yenText(l.carryForward);
    const Message limit = sale::lawAmount(l.incomeLimit);
    Message m{"譲渡損失 " + amount + "円（" + name + "）: 今年の他の所得から " + offset + "円を控除、" + carry + "円を翌年以後" +
                  std::to_string(l.carryYears) + "年間繰越し（合計所得金額 " + limit.ja + "以下の年に限る）",
              "loss " + amount + " yen (" + name + "): " + offset + " yen set against this year's other income, " + carry +
                  " yen carried forward " + sale::numberWord(l.carryYears) + " years (in years of total income up to " + limit.en + ")"};
    if (l.taxSaved) {
        m.ja += "、今年の税額 " + yenText(*l.taxSaved) + "円減";
        m.en += ", this year's tax " + yenText(*l.taxSaved) + " yen less";
    }
    for (const Message& note : l.notes) {
        m.ja += "（" + note.ja + "）";
        m.en += " (" + note.en + ")";
    }
    return m;
}

std::optional<Message> outlineLine(const SaleResult& r) {
    const RuleSet& rules = ruleSet(r.rules);
    // Each provisional entry counts only where the figures use it.
    const auto used = [&r](std::string_view entry) {
        if (entry == "surtax.defence") return r.defenceSurtax;
        if (entry == "provision.replacement") return r.regime(Scenario::Replacement).applies;
        const bool loss = r.loss && r.loss->provision;
        if (entry == "provision.lossReplacement") return loss && *r.loss->provision == LossProvision::ReplacementHome;
        if (entry == "provision.lossSpecific") return loss && *r.loss->provision == LossProvision::LoanBalance;
        return false;
    };
    std::string ja, en;
    for (const ProvisionalRule& p : rules.provisional) {
        if (r.valuesOn < p.from || !used(p.entry)) continue;
        ja += (ja.empty() ? "" : "、") + std::string(p.ja);
        en += (en.empty() ? "" : ", ") + std::string(p.en);
    }
    if (ja.empty()) return std::nullopt;
    return Message{ja + "は" + std::string(rules.outline) + "によるもので、成立した法律はまだ確認していません",
                   en + ": from " + std::string(rules.outlineEnglish) + ", not yet found enacted"};
}

Message filingLine(const SaleResult& r) {
    if (!r.filing.required)
        return {"確定申告は不要です（税額 0円、特例の適用なし）", "no return is needed (no tax, no provision claimed)"};
    if (r.filing.deadline)
        return {"確定申告が必要です（特例の適用にも必要）: 期限 " + japaneseDateText(*r.filing.deadline),
                "a return is needed (also to claim a provision): by " + isoText(*r.filing.deadline)};
    return {"確定申告が必要です（特例の適用にも必要）: 期限は譲渡の翌年3月15日（土日なら翌月曜日）",
            "a return is needed (also to claim a provision): by 15 March of the year after the sale (the Monday "
            "after, on a weekend)"};
}

std::optional<Message> askedDayLine(const SaleResult& r) {
    if (!r.soldOnAskedDay) return std::nullopt;
    return Message{"譲渡日が未入力のため、本日（" + japaneseDateText(r.valuesOn) + "）の譲渡としてその日の税制で計算しています",
                   "no sale date: computed as a sale on " + isoText(r.valuesOn) + ", the day asked, under that day's law"};
}

std::vector<Message> answerLines(const SaleResult& r) {
    std::vector<Message> lines;
    if (auto line = askedDayLine(r)) lines.push_back(std::move(*line));
    for (auto line : {estimateLine(r), notCheckedLine(r), deferralLine(r), lossLine(r), outlineLine(r)}) {
        if (line) lines.push_back(std::move(*line));
    }
    lines.push_back(filingLine(r));
    return lines;
}

}  // namespace quovel
