// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// An amount of the law as a label quotes it, read from the rule set: a label never types it.

#include <string_view>

#include "engine/message.h"
#include "engine/rule_set.h"

namespace quovel {

// The amount of the rule set's entry of that name (thousands of yen) as the law writes it,
// 3,000万円 / 30 million yen: the latest such entry, for labels that name no day.
Message lawAmountOf(RuleSetId id, std::string_view entry);

}  // namespace quovel
