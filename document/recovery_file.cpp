// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/recovery_file.h"

#include <algorithm>
#include <vector>

#include "document/case_blanks.h"
#include "document/replace_file.h"

namespace quovel {

namespace {

constexpr std::string_view kHeaderV1 = "quovel recovery 1";  // path and texts only
constexpr std::string_view kHeader = "quovel recovery 2";
constexpr std::string_view kDigits = "0123456789abcdef";
constexpr std::size_t kLinesV1 = 8;  // header, path, five texts, end
constexpr std::size_t kLines = 10;   // and details, unread

std::string hex(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() * 2);
    for (const unsigned char b : bytes) {
        out += kDigits[b >> 4];
        out += kDigits[b & 0xF];
    }
    return out;
}

std::optional<std::string> unhex(std::string_view digits) {
    if (digits.size() % 2 != 0) return std::nullopt;
    std::string out;
    out.reserve(digits.size() / 2);
    for (std::size_t i = 0; i < digits.size(); i += 2) {
        const auto high = kDigits.find(digits[i]);
        const auto low = kDigits.find(digits[i + 1]);
        if (high == std::string_view::npos || low == std::string_view::npos) return std::nullopt;
        out += static_cast<char>(high << 4 | low);
    }
    return out;
}

// "key value" (or just "key" for an empty value).
std::string line(std::string_view key, std::string_view value) {
    std::string text(key);
    if (!value.empty()) text += ' ' + hex(value);
    return text + '\n';
}

// The value of a line "key value" (or just "key" for an empty one).
std::optional<std::string> field(std::string_view line, std::string_view key) {
    if (line == key) return std::string();
    if (line.size() <= key.size() || line.substr(0, key.size()) != key || line[key.size()] != ' ') return std::nullopt;
    return unhex(line.substr(key.size() + 1));
}

bool hasBlank(std::string_view bytes) {
    return std::any_of(bytes.begin(), bytes.end(), [](unsigned char c) { return isCaseFileBlank(c); });
}

// The details line without its line feed, as written by detailsLine; none for no details.
std::optional<CaseDetails> detailsOf(const std::string& line) {
    if (line.empty()) return CaseDetails{};
    auto details = parseDetailsToken(line, kMaxRecoveryBytes);
    if (!details || details->empty()) return std::nullopt;
    return details;
}

}  // namespace

std::string recoveryText(const CaseDocument& doc) {
    std::string text(kHeader);
    text += '\n';
    text += line("path", doc.untitled ? std::string_view() : std::string_view(doc.filePath));
    for (int i = 0; i < Preconditions::kFieldCount; ++i) text += line("text", textOf(doc.preconditions.field(i)));
    std::string details = detailsLine(doc.details);
    if (!details.empty()) details.pop_back();  // its line feed
    text += line("details", details);
    text += line("unread", doc.unreadDetails);
    text += "end\n";
    return text;
}

std::optional<RecoveredCase> parseRecovery(std::string_view text) {
    if (text.size() > kMaxRecoveryBytes) return std::nullopt;
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const auto end = text.find('\n');
        if (end == std::string_view::npos) return std::nullopt;  // cut short
        lines.push_back(text.substr(0, end));
        text.remove_prefix(end + 1);
    }
    const bool first = !lines.empty() && lines[0] == kHeaderV1;
    const std::size_t count = first ? kLinesV1 : kLines;
    if (lines.size() != count || (!first && lines[0] != kHeader) || lines.back() != "end") return std::nullopt;
    RecoveredCase recovered;
    const auto path = field(lines[1], "path");
    if (!path || path->find('\0') != std::string::npos) return std::nullopt;
    recovered.filePath = *path;
    for (int i = 0; i < Preconditions::kFieldCount; ++i) {
        const auto t = field(lines[2 + i], "text");
        if (!t || t->size() > kMaxTextBytes || t->find('\0') != std::string::npos) return std::nullopt;
        assignText(recovered.preconditions.field(i), *t);
    }
    if (first) return recovered;
    const auto details = field(lines[7], "details");
    const auto unread = field(lines[8], "unread");
    if (!details || !unread) return std::nullopt;
    const auto parsed = detailsOf(*details);
    if (!parsed) return std::nullopt;
    // An unread line is a details token the case file's reader would find again, in place of details.
    if (!unread->empty() && (!isDetailsToken(*unread) || hasBlank(*unread) || unread->size() > kMaxUnreadDetailsBytes ||
                             !parsed->empty())) {
        return std::nullopt;
    }
    recovered.details = *parsed;
    recovered.unreadDetails = *unread;
    return recovered;
}

int writeRecoveryFile(const std::string& path, const CaseDocument& doc) {
    ReplaceOptions options;
    options.exactMode = 0600;
    return replaceFile(path, recoveryText(doc), options).error;
}

}  // namespace quovel
