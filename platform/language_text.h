// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The engine's texts in the session's language: its messages carry Japanese and English, and
// the few names it keeps in Japanese only get their English here. With them the amounts as
// every window, chart and the report write them.

#include <QLocale>
#include <QString>

#include <cstdint>

#include "engine/message.h"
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

// Amounts are written with separators whatever the user's locale says (a chart's axes too).
const QLocale& numberLocale();
// "42,001": thousands of yen with separators.
QString amountText(std::int64_t thousands);
// Whole numbers plain, fractions with the decimals they have (38,142.5).
QString amountText(double thousands);
// Whole yen as thousands: 7957600 -> "7,957.6".
QString yenInThousands(Yen yen);

}  // namespace quovel
