// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/recovery_file.h"

#include <vector>

#include "document/replace_file.h"

namespace quovel {

namespace {

constexpr std::string_view kHeader = "quovel recovery 1";
constexpr std::string_view kDigits = "0123456789abcdef";

std::string hex(std::string_view bytes) {
    std::string out;
    for (const unsigned char b : bytes) {
        out += kDigits[b >> 4];
        out += kDigits[b & 0xF];
    }
    return out;
}

std::optional<std::string> unhex(std::string_view digits) {
    if (digits.size() % 2 != 0) return std::nullopt;
    std::string out;
    for (std::size_t i = 0; i < digits.size(); i += 2) {
        const auto high = kDigits.find(digits[i]);
        const auto low = kDigits.find(digits[i + 1]);
        if (high == std::string_view::npos || low == std::string_view::npos) return std::nullopt;
        out += static_cast<char>(high << 4 | low);
    }
    return out;
}

// The value of a line "key value" (or just "key" for an empty one).
std::optional<std::string> field(std::string_view line, std::string_view key) {
    if (line == key) return std::string();
    if (line.size() <= key.size() || line.substr(0, key.size()) != key || line[key.size()] != ' ') return std::nullopt;
    return unhex(line.substr(key.size() + 1));
}

}  // namespace

std::string recoveryText(const CaseDocument& doc) {
    std::string text(kHeader);
    text += "\npath";
    if (!doc.untitled) text += ' ' + hex(doc.filePath);
    for (int i = 0; i < Preconditions::kFieldCount; ++i) {
        const std::string_view t = textOf(doc.preconditions.field(i));
        text += t.empty() ? "\ntext" : "\ntext " + hex(t);
    }
    text += "\nend\n";
    return text;
}

std::optional<RecoveredCase> parseRecovery(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const auto end = text.find('\n');
        if (end == std::string_view::npos) return std::nullopt;  // cut short
        lines.push_back(text.substr(0, end));
        text.remove_prefix(end + 1);
    }
    if (lines.size() != 8 || lines[0] != kHeader || lines[7] != "end") return std::nullopt;
    RecoveredCase recovered;
    const auto path = field(lines[1], "path");
    if (!path || path->find('\0') != std::string::npos) return std::nullopt;
    recovered.filePath = *path;
    for (int i = 0; i < Preconditions::kFieldCount; ++i) {
        const auto t = field(lines[2 + i], "text");
        if (!t || t->size() > kMaxTextBytes || t->find('\0') != std::string::npos) return std::nullopt;
        assignText(recovered.preconditions.field(i), *t);
    }
    return recovered;
}

bool writeRecoveryFile(const std::string& path, const CaseDocument& doc) {
    return replaceFile(path, recoveryText(doc));
}

}  // namespace quovel
