// SPDX-License-Identifier: GPL-3.0-or-later
// The recovery file: texts and file name come back byte for byte; anything else is no
// recovery file.

#include <gtest/gtest.h>

#include <string>

#include "document/recovery_file.h"
#include "fixtures.h"

namespace quovel {
namespace {

using testing::Texts;
using testing::textsOf;

TEST(RecoveryFile, BringsBackTextsAndFileExactly) {
    struct Case {
        Texts texts;
        std::string filePath;  // empty: untitled
    };
    const Case cases[] = {
        {testing::kExampleTexts, ""},
        {{" 1", "12abc", "", "\x82\x50\x82\x51\x82\x52", "9999999"}, "/home/u/\xe3\x81\x82 case.kjy"},
        {{"", "", "", "", ""}, "/a\nb"},
    };
    for (const Case& c : cases) {
        CaseDocument doc;
        doc.preconditions = testing::texts(c.texts);
        doc.filePath = c.filePath;
        doc.untitled = c.filePath.empty();
        doc.modified = true;
        const auto back = parseRecovery(recoveryText(doc));
        ASSERT_TRUE(back.has_value());
        EXPECT_EQ(textsOf(back->preconditions), c.texts);
        EXPECT_EQ(back->filePath, c.filePath);
    }
}

TEST(RecoveryFile, AnythingButAWholeFileIsRefused) {
    CaseDocument doc;
    doc.preconditions = testing::texts(testing::kExampleTexts);
    const std::string whole = recoveryText(doc);
    const std::string damaged[] = {
        "",
        whole.substr(0, whole.size() - 1),         // cut short
        whole.substr(0, whole.find("\ntext")) + "\nend\n",
        "quovel recovery 2" + whole.substr(whole.find('\n')),
        whole + "text 31\n",
        [&] { std::string s = whole; s[s.find("text ") + 5] = 'g'; return s; }(),   // not hex
        [&] { std::string s = whole; s.insert(s.find("text ") + 5, "3"); return s; }(),  // odd digits
        [&] { std::string s = whole; s.insert(s.find("text ") + 5, "3132333435"); return s; }(),  // 9 bytes
        [&] { std::string s = whole; s.insert(s.find("text ") + 5, "00"); return s; }(),  // a zero byte
    };
    for (const std::string& text : damaged) EXPECT_FALSE(parseRecovery(text).has_value()) << text;
}

}  // namespace
}  // namespace quovel
