// SPDX-License-Identifier: GPL-3.0-or-later
// The details line and the recovery file as round trips: whatever either reader takes comes
// back equal once written again, a case made of arbitrary parts is written and read back
// whole (and saves the same bytes), and nothing read crashes.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "document/case_blanks.h"
#include "document/case_file.h"
#include "document/recovery_file.h"
#include "document/transitions.h"

namespace {

using namespace quovel;

void check(bool ok) {
    if (!ok) std::abort();
}

std::string withoutZeros(std::string_view bytes) {
    std::string out(bytes);
    std::erase(out, '\0');
    return out;
}

bool hasBlank(std::string_view bytes) {
    return std::any_of(bytes.begin(), bytes.end(), [](unsigned char c) { return isCaseFileBlank(c); });
}

// What a details line reads is what it writes: its line, read again, gives the same details.
void detailsRoundTrip(std::string_view token) {
    const auto details = parseDetailsToken(token);
    if (!details) return;
    std::string line = detailsLine(*details);
    if (details->empty()) {
        check(line.empty());
        return;
    }
    check(line.back() == '\n');
    line.pop_back();
    check(!hasBlank(line));
    check(parseDetailsToken(line, kMaxRecoveryBytes) == details);
}

// What the recovery reader takes, written again, reads back equal.
void recoveryRoundTrip(std::string_view text) {
    const auto recovered = parseRecovery(text);
    if (!recovered) return;
    CaseDocument doc;
    recoveredCase(doc, *recovered);
    check(parseRecovery(recoveryText(doc)) == recovered);
}

// A case from parts separated by 0x01: path, five texts, a details token; kept whole.
void caseRoundTrip(std::string_view bytes) {
    std::vector<std::string_view> parts;
    for (std::size_t at = 0; parts.size() < 7;) {
        const std::size_t end = std::min(bytes.find('\x01', at), bytes.size());
        parts.push_back(bytes.substr(at, end - at));
        if (end == bytes.size()) break;
        at = end + 1;
    }
    parts.resize(7);
    CaseDocument doc;
    doc.filePath = withoutZeros(parts[0]);
    doc.untitled = doc.filePath.empty();
    doc.modified = true;
    for (int i = 0; i < Preconditions::kFieldCount; ++i) assignText(doc.preconditions.field(i), withoutZeros(parts[1 + i]));
    if (const auto details = parseDetailsToken(parts[6])) {
        doc.details = *details;
    } else if (isDetailsToken(parts[6]) && !hasBlank(parts[6])) {
        doc.unreadDetails = std::string(parts[6]);
    }
    const auto back = parseRecovery(recoveryText(doc));
    check(back.has_value());
    check(back->filePath == (doc.untitled ? std::string() : doc.filePath));
    check(back->preconditions == doc.preconditions);
    check(back->details == doc.details);
    check(back->unreadDetails == doc.unreadDetails);
    CaseDocument restored;
    recoveredCase(restored, *back);
    check(caseFileBytes(restored) == caseFileBytes(doc));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    detailsRoundTrip(bytes);
    recoveryRoundTrip(bytes);
    caseRoundTrip(bytes);
    return 0;
}
