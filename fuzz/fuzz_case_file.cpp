// SPDX-License-Identifier: GPL-3.0-or-later
// readCaseFile on arbitrary file content, against a plain tokenizer that holds the whole file:
// the texts are the first five tokens before a details line, and details read back are the
// same after a trip through their line.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "document/case_file.h"

namespace {

std::filesystem::path gDir;
std::string gPath;  // one file, rewritten for every input

void removeDir() {
    std::error_code ignored;
    std::filesystem::remove_all(gDir, ignored);
}

constexpr bool isBlank(unsigned char b) { return b == 0 || b == ' ' || (b >= '\t' && b <= '\r'); }

std::vector<std::string_view> firstFiveTokens(std::string_view bytes) {
    std::vector<std::string_view> tokens;
    std::size_t i = 0;
    while (tokens.size() < 5) {
        while (i < bytes.size() && isBlank(static_cast<unsigned char>(bytes[i]))) ++i;
        if (i == bytes.size()) break;
        const std::size_t start = i;
        while (i < bytes.size() && !isBlank(static_cast<unsigned char>(bytes[i]))) ++i;
        const std::string_view token = bytes.substr(start, i - start);
        if (start < quovel::kDetailsScanBytes && quovel::isDetailsToken(token)) break;
        tokens.push_back(token);
    }
    return tokens;
}

void check(bool ok) {
    if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Memory-backed when there is such a place: rewriting a file on a disk is what would be timed.
    std::error_code ec;
    const std::filesystem::path base =
        std::filesystem::is_directory("/dev/shm", ec) ? "/dev/shm" : std::filesystem::temp_directory_path();
    std::string pattern = (base / "quovel-fuzz-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    gDir = pattern;
    gPath = (gDir / "case.kjy").string();
    std::atexit(removeDir);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::FILE* f = std::fopen(gPath.c_str(), "wb");
    if (f == nullptr) std::abort();
    check(std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size());
    check(std::fclose(f) == 0);

    const char* before[] = {"a", "b", "c", "d", "e"};
    quovel::CaseDocument doc;
    for (int i = 0; i < 5; ++i) quovel::assignText(doc.preconditions.field(i), before[i]);
    check(quovel::readCaseFile(doc, gPath) == quovel::CaseFileResult::Succeeded);

    const auto tokens = firstFiveTokens(bytes);
    for (int i = 0; i < 5; ++i) {
        const auto& field = doc.preconditions.field(i);
        check(field[quovel::kMaxTextBytes] == '\0');
        const std::string_view expected = static_cast<std::size_t>(i) < tokens.size()
                                              ? quovel::cp932Prefix(tokens[i], quovel::kMaxTextBytes)
                                              : std::string_view(before[i]);
        check(quovel::textOf(field) == expected);
    }
    check(doc.filePath == gPath && !doc.untitled && !doc.modified && doc.noResults);
    if (!doc.details.empty()) {
        check(!doc.detailsIgnored);
        const std::string line = quovel::detailsLine(doc.details);
        check(quovel::parseDetailsToken(std::string_view(line).substr(0, line.size() - 1)) == doc.details);
    }
    return 0;
}
