// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/law_amount.h"

#include "engine/sale_parts.h"

namespace quovel {

Message lawAmountOf(RuleSetId id, std::string_view entry) {
    const RuleEntry* latest = nullptr;
    for (const RuleEntry& e : ruleSet(id).entries) {
        if (e.name == entry && e.unit == Unit::ThousandYen && (!latest || latest->appliesFrom < e.appliesFrom)) latest = &e;
    }
    if (!latest) return {};
    return sale::lawAmount(sale::thousandsToYen(latest->value));
}

}  // namespace quovel
