// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the GoogleTest programs share: temporary directories, raw file bytes, a text's lines, a document that
// has been worked on, and the comparison of two documents. The example case is example_case.h.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "document/case_document.h"
#include "example_case.h"
#include "temp_dir.h"

namespace quovel::testing {

inline void writeBytes(const std::string& path, std::string_view bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A text's lines, without their line feeds.
inline std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::size_t start = 0;
    for (std::size_t nl; (nl = text.find('\n', start)) != std::string::npos; start = nl + 1) {
        out.push_back(text.substr(start, nl - start));
    }
    if (start < text.size()) out.push_back(text.substr(start));
    return out;
}

// A document that has been worked on: a file, unsaved changes and results on screen, so that
// every field a step may or may not touch holds something to compare.
inline CaseDocument usedDocument() {
    CaseDocument doc;
    doc.filePath = "/elsewhere/earlier.kjy";
    doc.untitled = false;
    doc.modified = true;
    doc.noResults = false;
    doc.preconditions = texts({"a", "b", "c", "d", "e"});
    doc.grid.cellText[3] = {'4', '2'};
    doc.grid.cellLength[3] = 2;
    doc.grid.cellX[3] = 40;
    return doc;
}

inline void expectSameDocument(const CaseDocument& actual, const CaseDocument& expected) {
    EXPECT_EQ(actual.filePath, expected.filePath);
    EXPECT_EQ(actual.untitled, expected.untitled);
    EXPECT_EQ(actual.modified, expected.modified);
    EXPECT_EQ(actual.noResults, expected.noResults);
    EXPECT_TRUE(actual.grid == expected.grid);
    EXPECT_EQ(textsOf(actual.preconditions), textsOf(expected.preconditions));
    EXPECT_TRUE(actual.details == expected.details);
    EXPECT_EQ(actual.detailsIgnored, expected.detailsIgnored);
}

}  // namespace quovel::testing
