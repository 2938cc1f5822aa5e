// SPDX-License-Identifier: GPL-3.0-or-later
// The rules of home sales in 1992-1994, as computeScenarios applies them (its constants are
// these values; the 80-bit formulas stay in scenarios.cpp).

#include "engine/rule_tables.h"

namespace quovel {

namespace {

constexpr Date kFrom = on(1992, 1, 1);
constexpr std::string_view kSchedule = "所得税法89条と住民税の税率の合算（平成4年〜6年の譲渡）";

constexpr RuleEntry kEntries[] = {
    {"cost.deemedShare", dec("0.05"), Unit::Rate, kFrom, "措置法31条の4（概算取得費）"},
    {"specialDeduction", dec("30000"), Unit::ThousandYen, kFrom, "措置法35条（居住用財産の特別控除）"},
    {"shortTerm.rate", dec("0.52"), Unit::Rate, kFrom, "措置法32条（平成4年〜6年の譲渡）"},
    {"shortTerm.deduction", dec("500"), Unit::ThousandYen, kFrom, "所得税法33条（譲渡所得の特別控除）"},
    {"shortTerm.increaseFactor", dec("1.1"), Unit::Rate, kFrom, "措置法32条（総合課税の税額増加分の110%）"},
    {"longTerm.rate", dec("0.39"), Unit::Rate, kFrom, "措置法31条（平成4年〜6年の譲渡）"},
    {"reducedRate.threshold", dec("60000"), Unit::ThousandYen, kFrom, "措置法31条の3（平成4年〜6年の譲渡）"},
    {"reducedRate.lower", dec("0.14"), Unit::Rate, kFrom, "措置法31条の3（平成4年〜6年の譲渡）"},
    {"reducedRate.upper", dec("0.2"), Unit::Rate, kFrom, "措置法31条の3（平成4年〜6年の譲渡）"},
    {"reducedRate.upperSubtrahend", dec("3600"), Unit::ThousandYen, kFrom, "措置法31条の3（平成4年〜6年の譲渡）"},
    {"schedule.above20000.rate", dec("0.65"), Unit::Rate, kFrom, kSchedule},
    {"schedule.above20000.subtrahend", dec("4255"), Unit::ThousandYen, kFrom, kSchedule},
    {"schedule.above10000.rate", dec("0.55"), Unit::Rate, kFrom, kSchedule},
    {"schedule.above10000.subtrahend", dec("2255"), Unit::ThousandYen, kFrom, kSchedule},
    {"schedule.above6000.rate", dec("0.45"), Unit::Rate, kFrom, kSchedule},
    {"schedule.above6000.subtrahend", dec("1255"), Unit::ThousandYen, kFrom, kSchedule},
    {"schedule.above5500.rate", dec("0.35"), Unit::Rate, kFrom, kSchedule},
    {"schedule.above5500.subtrahend", dec("655"), Unit::ThousandYen, kFrom, kSchedule},
    {"schedule.above3000.rate", dec("0.30"), Unit::Rate, kFrom, kSchedule},
    {"schedule.above3000.subtrahend", dec("380"), Unit::ThousandYen, kFrom, kSchedule},
    {"schedule.above1600.rate", dec("0.20"), Unit::Rate, kFrom, kSchedule},
    {"schedule.above1600.subtrahend", dec("80"), Unit::ThousandYen, kFrom, kSchedule},
    {"schedule.lowest.rate", dec("0.15"), Unit::Rate, kFrom, kSchedule},
};

constexpr RuleSet kOriginal{RuleSetId::Original, "original", "当初の税制（平成4年〜6年の譲渡）",
                            "Original rules (sales 1992-1994)", kFrom, kEntries};

}  // namespace

const RuleSet& originalRules() { return kOriginal; }

}  // namespace quovel
