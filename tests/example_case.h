// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The example case and cases built from and read back as their five texts, for every kind of
// test (no test framework here).

#include <string>
#include <vector>

#include "document/case_document.h"

namespace quovel::testing {

using Texts = std::vector<std::string>;

inline Preconditions texts(const Texts& five) {
    Preconditions p;
    for (int i = 0; i < Preconditions::kFieldCount; ++i) assignText(p.field(i), five.at(i));
    return p;
}

inline Texts textsOf(const Preconditions& p) {
    Texts five;
    for (int i = 0; i < Preconditions::kFieldCount; ++i) five.emplace_back(textOf(p.field(i)));
    return five;
}

inline const Texts kExampleTexts = {"8000", "120000", "30000", "4000", "80000"};
inline const std::string kExampleFile = "8000\n120000\n30000\n4000\n80000\n";

// The example case after the results command.
inline CaseDocument workedExample() {
    CaseDocument document;
    document.preconditions = texts(kExampleTexts);
    document.grid = fillResultGrid(computeScenarios(document.preconditions));
    document.noResults = false;
    return document;
}

}  // namespace quovel::testing
