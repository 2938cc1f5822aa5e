// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The engine's texts in the session's language: its messages carry Japanese and English, and
// the few names it keeps in Japanese only get their English here.

#include <QString>

#include "display/labels.h"
#include "engine/rule_set.h"
#include "engine/sale_tax.h"
#include "engine/sweep.h"

namespace quovel {

// The message as it stands in language.
QString textIn(const Message& message, Language language);
// The same as a line or heading of its own: English starts with a capital.
QString lineIn(const Message& message, Language language);

// The name of the case's amount at index (0 to 4), as the sweep names its fields.
QString amountName(int index, Language language);
// 2026年12月20日 in Japanese, 2026-12-20 in English.
QString dateIn(Date date, Language language);
QString ruleSetName(RuleSetId id, Language language);
QString structureNameIn(Structure structure, Language language);

}  // namespace quovel
