// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The recovery file: the whole of a modified case (its texts, its details with the keys this
// version does not know, a details line it could not read) and the file it belongs to, kept
// on disk while the case is unsaved so that it outlives a program that did not end normally.
// Every value is written as hex, so texts with blanks or any code page 932 byte come back
// exactly. Files of the first form (texts only) are still read.

#include <optional>
#include <string>
#include <string_view>

#include "document/case_document.h"

namespace quovel {

struct RecoveredCase {
    std::string filePath;  // empty: the case was untitled
    Preconditions preconditions{};
    CaseDetails details{};
    std::string unreadDetails;  // as CaseDocument::unreadDetails
    bool operator==(const RecoveredCase&) const = default;
};

// A recovery file is never larger than this; a larger one is no recovery file.
inline constexpr std::size_t kMaxRecoveryBytes = 4 << 20;

std::string recoveryText(const CaseDocument& doc);

// Nothing for a file that is not a whole recovery file of either form.
std::optional<RecoveredCase> parseRecovery(std::string_view text);

// Whole or not at all, readable by its owner only; 0, or the errno of what failed.
int writeRecoveryFile(const std::string& path, const CaseDocument& doc);

}  // namespace quovel
