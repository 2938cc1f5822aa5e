// SPDX-License-Identifier: GPL-3.0-or-later
// The case document's start, its moves from state to state, and the captions that name it.

#include <gtest/gtest.h>

#include <string>

#include "document/captions.h"
#include "document/case_file.h"
#include "document/transitions.h"
#include "fixtures.h"

namespace quovel {
namespace {

using testing::TempDir;
using testing::Texts;
using testing::textsOf;

// ---- Captions ----

TEST(Captions, UntitledCaption) {
    EXPECT_EQ(untitledCaption(), "居住用譲渡税額: [無題]");
}

TEST(Captions, FileCaptionShowsTheWholeLastComponent) {
    const struct {
        const char* path;
        const char* name;
        const char* extension;
    } cases[] = {
        {"/home/a/data/case1.kjy", "case1", ".kjy"},
        {"/home/a/data/case1", "case1", ""},
        {"case1.kjy", "case1", ".kjy"},
        {"/home/a/data.old/case1", "case1", ""},              // a dot in a directory is no extension
        {"/home/a/archive.tar.kjy", "archive.tar", ".kjy"},   // split at the last dot
        {"/home/a/a very long case name.kjyx", "a very long case name", ".kjyx"},  // no 8.3 cuts
        {"/home/a/.kjy", "", ".kjy"},
        {"/home/a/case1.", "case1", "."},
        {"/home/a/b\\c.kjy", "b\\c", ".kjy"},                 // a backslash is part of a name here
        {"/home/a/事例１.kjy", "事例１", ".kjy"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const FileNameParts parts = splitFileName(c.path);
        EXPECT_EQ(parts.name, c.name);
        EXPECT_EQ(parts.extension, c.extension);
        EXPECT_EQ(fileCaption(c.path), std::string("居住用譲渡税額: ") + c.name + c.extension);
    }
}

// ---- Start and the single moves ----

TEST(CaseDocument, StartsUntitledUnmodifiedWithoutResultsAndEmpty) {
    const CaseDocument doc;
    EXPECT_EQ(doc.filePath, "");
    EXPECT_TRUE(doc.untitled);
    EXPECT_FALSE(doc.modified);
    EXPECT_TRUE(doc.noResults);
    EXPECT_EQ(textsOf(doc.preconditions), (Texts{"", "", "", "", ""}));
}

TEST(CaseDocument, ResultsComeFromTheTextsAndOutliveEveryOtherMove) {
    CaseDocument doc;
    doc.preconditions = testing::texts(testing::kExampleTexts);
    computeResults(doc);
    EXPECT_FALSE(doc.noResults);
    EXPECT_EQ(textOf(doc.grid.cellText[cellIndex(Scenario::ShortTerm, ResultRow::Tax)]), "38142");
    EXPECT_EQ(textOf(doc.grid.cellText[cellIndex(Scenario::Replacement, ResultRow::Gain)]), "28667");
    EXPECT_TRUE(doc.untitled);
    EXPECT_FALSE(doc.modified);

    // New case and confirmed texts leave the earlier figures on screen until the next results.
    const ResultGrid shown = doc.grid;
    startNewCase(doc);
    EXPECT_EQ(textsOf(doc.preconditions), (Texts{"", "", "", "", ""}));
    dialogConfirmed(doc, testing::texts({"1", "2", "3", "4", "5"}));
    EXPECT_TRUE(doc.grid == shown);
    EXPECT_FALSE(doc.noResults);

    computeResults(doc);
    EXPECT_FALSE(doc.grid == shown);
    EXPECT_EQ(textOf(doc.grid.cellText[cellIndex(Scenario::ShortTerm, ResultRow::Revenue)]), "2");
}

// ---- The (untitled, modified) state table ----

struct Flags {
    bool untitled;
    bool modified;
};

enum class Step { Confirm, EditDetails, NewCase, NewCaseConfirmed, Open, Save, SaveAs, OpenFails, SaveFails, SaveAsFails };

struct Move {
    Flags from;
    Step step;
    Flags to;
    const char* file;  // the file the document names afterwards
};

// A run that got to the given state: titled states were saved as "start.kjy". Results are on
// screen, so that every move can be seen to keep them.
class StateTable {
public:
    explicit StateTable(Flags state) {
        testing::writeBytes(dir_.file("opened.kjy"), "7 6 5 4 3\n");
        doc_.preconditions = testing::texts(testing::kExampleTexts);
        computeResults(doc_);
        if (!state.untitled) {
            EXPECT_EQ(writeCaseFile(doc_, dir_.file("start.kjy")), CaseFileResult::Succeeded);
        }
        if (state.modified) dialogConfirmed(doc_, testing::texts({"9", "9", "9", "9", "9"}));
    }

    // The save command writes to the document's own file, or asks for one when it has none.
    CaseFileResult apply(Step step) {
        switch (step) {
            case Step::Confirm: dialogConfirmed(doc_, testing::texts({"1", "1", "1", "1", "1"})); return CaseFileResult::Succeeded;
            case Step::EditDetails: {
                CaseDetails details;
                details.sold = parseIsoDate("2026-03-31");
                detailsEdited(doc_, details);
                return CaseFileResult::Succeeded;
            }
            case Step::NewCase: startNewCase(doc_); return CaseFileResult::Succeeded;
            case Step::NewCaseConfirmed:
                startNewCase(doc_);
                dialogConfirmed(doc_, testing::texts({"2", "2", "2", "2", "2"}));
                return CaseFileResult::Succeeded;
            case Step::Open: return readCaseFile(doc_, dir_.file("opened.kjy"));
            case Step::Save: return writeCaseFile(doc_, doc_.untitled ? dir_.file("chosen.kjy") : doc_.filePath);
            case Step::SaveAs: return writeCaseFile(doc_, dir_.file("other.kjy"));
            case Step::OpenFails: return readCaseFile(doc_, dir_.file("absent.kjy"));
            case Step::SaveFails:
                return writeCaseFile(doc_, doc_.untitled ? dir_.file("no/dir.kjy") : doc_.filePath + "/x");
            case Step::SaveAsFails: return writeCaseFile(doc_, dir_.file("no/dir.kjy"));
        }
        return CaseFileResult::Failed;
    }

    std::string pathOf(const char* file) const { return *file ? dir_.file(file) : std::string(); }
    CaseDocument& doc() { return doc_; }

private:
    TempDir dir_;
    CaseDocument doc_;
};

TEST(CaseDocument, StateTable) {
    constexpr Flags kUntitled{true, false}, kUntitledModified{true, true}, kSaved{false, false},
        kSavedModified{false, true};
    const Move moves[] = {
        {kUntitled, Step::Confirm, kUntitledModified, ""},
        {kUntitled, Step::EditDetails, kUntitledModified, ""},
        {kUntitled, Step::NewCase, kUntitled, ""},
        {kUntitled, Step::NewCaseConfirmed, kUntitledModified, ""},
        {kUntitled, Step::Open, kSaved, "opened.kjy"},
        {kUntitled, Step::Save, kSaved, "chosen.kjy"},
        {kUntitled, Step::SaveAs, kSaved, "other.kjy"},

        {kUntitledModified, Step::Confirm, kUntitledModified, ""},
        {kUntitledModified, Step::EditDetails, kUntitledModified, ""},
        {kUntitledModified, Step::NewCase, kUntitled, ""},
        {kUntitledModified, Step::NewCaseConfirmed, kUntitledModified, ""},
        {kUntitledModified, Step::Open, kSaved, "opened.kjy"},
        {kUntitledModified, Step::Save, kSaved, "chosen.kjy"},
        {kUntitledModified, Step::SaveAs, kSaved, "other.kjy"},

        {kSaved, Step::Confirm, kSavedModified, "start.kjy"},
        {kSaved, Step::EditDetails, kSavedModified, "start.kjy"},
        {kSaved, Step::NewCase, kUntitled, ""},
        {kSaved, Step::NewCaseConfirmed, kUntitledModified, ""},
        {kSaved, Step::Open, kSaved, "opened.kjy"},
        {kSaved, Step::Save, kSaved, "start.kjy"},
        {kSaved, Step::SaveAs, kSaved, "other.kjy"},

        {kSavedModified, Step::Confirm, kSavedModified, "start.kjy"},
        {kSavedModified, Step::EditDetails, kSavedModified, "start.kjy"},
        {kSavedModified, Step::NewCase, kUntitled, ""},
        {kSavedModified, Step::NewCaseConfirmed, kUntitledModified, ""},
        {kSavedModified, Step::Open, kSaved, "opened.kjy"},
        {kSavedModified, Step::Save, kSaved, "start.kjy"},
        {kSavedModified, Step::SaveAs, kSaved, "other.kjy"},
    };
    for (const auto& m : moves) {
        SCOPED_TRACE(::testing::Message() << "from (" << m.from.untitled << ", " << m.from.modified
                                          << "), step " << static_cast<int>(m.step));
        StateTable run(m.from);
        const ResultGrid shown = run.doc().grid;
        EXPECT_EQ(run.apply(m.step), CaseFileResult::Succeeded);
        EXPECT_EQ(run.doc().untitled, m.to.untitled);
        EXPECT_EQ(run.doc().modified, m.to.modified);
        EXPECT_EQ(run.doc().filePath, run.pathOf(m.file));
        EXPECT_FALSE(run.doc().noResults);
        EXPECT_TRUE(run.doc().grid == shown);
    }

    // A failed open, save or save as leaves every state, and everything else, where it was.
    for (const Flags from : {kUntitled, kUntitledModified, kSaved, kSavedModified}) {
        for (const Step step : {Step::OpenFails, Step::SaveFails, Step::SaveAsFails}) {
            SCOPED_TRACE(::testing::Message() << "from (" << from.untitled << ", " << from.modified
                                              << "), failing step " << static_cast<int>(step));
            StateTable run(from);
            const CaseDocument before = run.doc();
            EXPECT_EQ(run.apply(step), CaseFileResult::Failed);
            testing::expectSameDocument(run.doc(), before);
        }
    }
}

}  // namespace
}  // namespace quovel
