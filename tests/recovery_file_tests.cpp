// SPDX-License-Identifier: GPL-3.0-or-later
// The recovery file: the whole case and its file name come back byte for byte, and save as
// the user had it; anything else is no recovery file.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>

#include "document/case_file.h"
#include "document/recovery_file.h"
#include "document/transitions.h"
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
        "quovel recovery 3" + whole.substr(whole.find('\n')),
        "quovel recovery 1" + whole.substr(whole.find('\n')),  // the first form has no details lines
        whole + "text 31\n",
        [&] { std::string s = whole; s[s.find("text ") + 5] = 'g'; return s; }(),   // not hex
        [&] { std::string s = whole; s.insert(s.find("text ") + 5, "3"); return s; }(),  // odd digits
        [&] { std::string s = whole; s.insert(s.find("text ") + 5, "3132333435"); return s; }(),  // 9 bytes
        [&] { std::string s = whole; s.insert(s.find("text ") + 5, "00"); return s; }(),  // a zero byte
    };
    for (const std::string& text : damaged) EXPECT_FALSE(parseRecovery(text).has_value()) << text;

    auto withLine = [&](std::string_view key, std::string_view bytes) {
        CaseDocument d = doc;
        std::string s = recoveryText(d);
        const auto at = s.find(std::string("\n") + std::string(key) + "\n");
        std::string hexed;
        for (unsigned char b : bytes) hexed += "0123456789abcdef"[b >> 4], hexed += "0123456789abcdef"[b & 15];
        return s.replace(at + 1, key.size(), std::string(key) + " " + hexed);
    };
    const std::string badDetails[] = {
        withLine("details", "quovel:sold=2026-02-30"),      // a date that does not exist
        withLine("details", "quovel:"),                     // no entry
        withLine("unread", "1234"),                         // no details token
        withLine("unread", "quovel:sold 2026-02-30;x"),     // a blank inside
    };
    for (const std::string& text : badDetails) EXPECT_FALSE(parseRecovery(text).has_value()) << text;
}

Date date(const char* iso) { return parseIsoDate(iso).value(); }

TEST(RecoveryFile, KeepsTheWholeCaseAndARestoredCaseSavesWhatTheUserHad) {
    CaseDetails all;
    all.acquired = date("2012-04-01");
    all.sold = date("2026-03-31");
    all.movedIn = date("2012-05-01");
    all.buildingCost = 12000;
    all.structure = Structure::ReinforcedConcrete;
    all.unknown = {{"future", "%E2%9C%93"}, {"x.y", "a=b"}, {"empty", ""}};
    CaseDetails unknownOnly;
    unknownOnly.unknown = {{"later", "1"}};
    const struct {
        const char* what;
        CaseDetails details;
        std::string unread;
        std::string filePath;
    } cases[] = {
        {"dates, building and unknown keys", all, "", "/home/u/case.kjy"},
        {"only keys of a later version, untitled", unknownOnly, "", ""},
        {"a details line that could not be read", {}, "quovel:acquired=2026-02-30;later=1", "/home/u/old.kjy"},
        {"no details", {}, "", "/a b/\xe3\x81\x82.kjy"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CaseDocument doc;
        doc.preconditions = testing::texts(testing::kExampleTexts);
        doc.details = c.details;
        doc.unreadDetails = c.unread;
        doc.filePath = c.filePath;
        doc.untitled = c.filePath.empty();
        doc.modified = true;
        const auto back = parseRecovery(recoveryText(doc));
        ASSERT_TRUE(back.has_value());
        EXPECT_EQ(back->details, c.details);
        EXPECT_EQ(back->unreadDetails, c.unread);
        EXPECT_EQ(back->filePath, c.filePath);

        CaseDocument restored;
        recoveredCase(restored, *back);
        EXPECT_TRUE(restored.modified);
        EXPECT_EQ(restored.untitled, c.filePath.empty());
        EXPECT_EQ(caseFileBytes(restored), caseFileBytes(doc));
    }
}

TEST(RecoveryFile, AFileOfTheFirstFormStillBringsBackItsTexts) {
    const std::string first = "quovel recovery 1\npath 2f612e6b6a79\ntext 31\ntext\ntext\ntext\ntext 35\nend\n";
    const auto back = parseRecovery(first);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->filePath, "/a.kjy");
    EXPECT_EQ(textsOf(back->preconditions), (Texts{"1", "", "", "", "5"}));
    EXPECT_TRUE(back->details.empty());
}

TEST(RecoveryFile, IsReadableByItsOwnerOnlyWhateverTheUmask) {
    testing::TempDir dir;
    const std::string path = dir.file("1-1.recovery");
    CaseDocument doc;
    doc.modified = true;
    const mode_t umask = ::umask(0);
    EXPECT_EQ(writeRecoveryFile(path, doc), 0);
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    ::chmod(path.c_str(), 0644);  // as an earlier version left it
    EXPECT_EQ(writeRecoveryFile(path, doc), 0);
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    ::umask(umask);
}

}  // namespace
}  // namespace quovel
