// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The recovery file: the texts of a modified case and the file they belong to, kept on disk
// while the case is unsaved so that they outlive a program that did not end normally. Every
// byte is written as hex, so texts with blanks or any code page 932 byte come back exactly.

#include <optional>
#include <string>
#include <string_view>

#include "document/case_document.h"

namespace quovel {

struct RecoveredCase {
    std::string filePath;  // empty: the case was untitled
    Preconditions preconditions{};
};

std::string recoveryText(const CaseDocument& doc);

// Nothing for a file that is not a whole recovery file of this form.
std::optional<RecoveredCase> parseRecovery(std::string_view text);

// Whole or not at all; false when it could not be written.
bool writeRecoveryFile(const std::string& path, const CaseDocument& doc);

}  // namespace quovel
