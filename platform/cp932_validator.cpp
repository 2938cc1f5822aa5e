// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/cp932_validator.h"

#include <algorithm>

#include "platform/cp932.h"

namespace quovel {

bool Cp932Validator::fits(const QString& text) const {
    const auto bytes = encodeCp932(text.toStdString());
    return bytes && static_cast<int>(bytes->size()) <= maxBytes_;
}

QValidator::State Cp932Validator::validate(QString& input, int& pos) const {
    if (fits(input)) {
        accepted_ = input;
        return Acceptable;
    }
    // What was inserted ends at the cursor; the text after it and the text before the first
    // difference were there before.
    pos = std::clamp(pos, 0, static_cast<int>(input.size()));
    int start = 0;
    while (start < pos && start < accepted_.size() && input[start] == accepted_[start]) ++start;
    const QString head = input.left(start);
    const QString inserted = input.mid(start, pos - start);
    const QString tail = input.mid(pos);
    if (!encodeCp932(inserted.toStdString())) return Invalid;
    // The longest front of the insertion that still fits, whole characters only.
    qsizetype kept = 0;
    for (qsizetype n = 1; n <= inserted.size(); ++n) {
        if (n < inserted.size() && inserted[n - 1].isHighSurrogate()) continue;
        if (!fits(head + inserted.left(n) + tail)) break;
        kept = n;
    }
    if (kept == 0) return Invalid;  // nothing of it fits: refused, as a keystroke is
    input = head + inserted.left(kept) + tail;
    pos = static_cast<int>(start + kept);
    accepted_ = input;
    return Acceptable;
}

}  // namespace quovel
