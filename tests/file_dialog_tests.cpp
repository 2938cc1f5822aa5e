// SPDX-License-Identifier: GPL-3.0-or-later
// The open and save dialogs, driven offscreen in a scratch directory, and the name rules
// underneath them.

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>

#include <unistd.h>

#include "dialog_script.h"
#include "platform/file_dialog.h"
#include "platform/file_names.h"
#include "platform/template_dialog.h"
#include "resources/dialog_templates.h"

using namespace quovel;
using quovel::testing::DialogScript;
using quovel::testing::type;
namespace fs = std::filesystem;

namespace {

using Script = std::function<void(TemplateDialog*)>;

// The watchdog ends a stuck dialog by cancelling it, so a result of Cancelled alone does not show
// whether the script closed the dialog. Tests that expect Cancelled need hung to tell the two
// apart.
struct Run {
    FileDialogResult result;
    bool hung;  // something stayed open for the watchdog's time
};

// Runs the file dialog with `script` acting on it once it is up. Whatever stays open for five
// seconds (a question, or the dialog after a failed check) is cancelled, so that a fault
// cannot hang the test.
Run runScripted(int templateNumber, std::string& buffer, const Script& script) {
    // This has to exist before runFileDialog is called: that call does not return until the dialog
    // is closed, so the script can only run from inside it.
    DialogScript dialogs(std::chrono::seconds(5));
    // Capturing script by reference holds because the dialog is opened and closed within this
    // function, while the caller's script is still alive.
    dialogs.whenShown<TemplateDialog>([&script](TemplateDialog* dialog) {
        dialog->activateWindow();  // for the mnemonics
        // Leaving here without running the script keeps the dialog open, so the watchdog cancels
        // it and the test sees hung set instead of checks that silently never ran.
        if (!QTest::qWaitForWindowActive(dialog)) return;
        script(dialog);
    });
    // The buffer goes both ways: it brings in the first pattern or name, and takes the full path
    // when the result is Chosen.
    const FileDialogResult result = runFileDialog(nullptr, templateNumber, buffer);
    return {result, dialogs.hung()};
}

QLineEdit* nameField(TemplateDialog* d) { return d->control<QLineEdit>(kFileNameField); }
// Null for the save template, which has no file list. Scripts that run with both templates test
// the pointer before they use it.
QListWidget* fileList(TemplateDialog* d) { return d->control<QListWidget>(kFileList); }
QListWidget* directoryList(TemplateDialog* d) { return d->control<QListWidget>(kDirectoryList); }
// Read from the label's tool tip, not its text. The tests compare it with whole paths, so the tool
// tip must carry the full directory.
QString directoryShown(TemplateDialog* d) { return d->control<QLabel>(kDirectoryText)->toolTip(); }

// Texts come in row order, so comparing with a fixed list checks the sorting as well as the
// contents.
QStringList entries(QListWidget* list) {
    QStringList all;
    for (int i = 0; i < list->count(); ++i) all << list->item(i)->text();
    return all;
}

// As the keyboard does it: select all, delete, type, Enter.
void typeAndEnter(TemplateDialog* d, const QString& name) {
    QLineEdit* field = nameField(d);
    // Keys go to the field directly, so this check is what proves that a real user's typing would
    // land there. On failure QCOMPARE returns from this helper only; the calling script carries on
    // with its next line.
    QCOMPARE(d->focusWidget(), field);
    // Clearing first matters because the field may still hold a pattern or a refused name. With an
    // empty name nothing is typed afterwards, and Enter is pressed on an empty field.
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(field, Qt::Key_Delete);
    type(field, name);
    QTest::keyClick(field, Qt::Key_Return);
}

// Visible is not enough: with a message box on top, the active modal widget would be that box, and
// this returns false.
bool stillOpen(TemplateDialog* d) { return QApplication::activeModalWidget() == d && d->isVisible(); }

QString here() { return QDir::currentPath(); }

// The stream is a temporary, so the file is written and closed by the end of the statement. An
// existing file is truncated. A failure goes unreported here and shows up later as a missing list
// entry.
void touch(const fs::path& path) { std::ofstream(path) << "x\n"; }

void clickRow(QListWidget* list, int row, bool twice) {
    // visualItemRect gives viewport coordinates, which is why the mouse events below go to the
    // viewport and not to the list itself.
    const QPoint centre = list->visualItemRect(list->item(row)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, centre);
    if (twice) QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, centre);
}

void clickItem(QListWidget* list, const QString& text, bool twice) {
    const QList<QListWidgetItem*> found = list->findItems(text, Qt::MatchExactly);
    // Guards front() against an empty result, and also refuses duplicates. Two files whose names
    // are shown alike cannot be told apart by text; such rows are clicked by number with clickRow.
    QCOMPARE(found.size(), 1);
    clickRow(list, list->row(found.front()), twice);
}

// A double click acts once the view is done with it.
void doubleClickItem(QListWidget* list, const QString& text) {
    clickItem(list, text, true);
    // The dialog's reaction is queued behind the double click. Without this pass through the event
    // loop, checks on the next line would still see the old state.
    QCoreApplication::processEvents();
}

// Permissions as an ordinary user meets them, where root would read any directory: as root the
// scratch tree is handed to uid 65534 and the test runs with that effective uid meanwhile.
class AsOrdinaryUser {
public:
    explicit AsOrdinaryUser(const fs::path& tree) {
        // Any user but root already meets the permission checks, so there is nothing to switch and
        // nothing for the destructor to undo.
        if (::geteuid() != 0) {
            active_ = true;
            return;
        }
        bool owned = own(tree);
        // own() stands before && so that it is called for each entry even after an earlier
        // failure; the other way round, the first failure would skip the rest of the tree.
        for (const fs::directory_entry& e : fs::recursive_directory_iterator(tree)) owned = own(e.path()) && owned;
        // The group goes first: once the effective uid is no longer root, the process may not
        // change its group. switched_ records this step alone, so the group is restored even if
        // seteuid then fails.
        switched_ = owned && ::setegid(kNobody) == 0;
        active_ = switched_ && ::seteuid(kNobody) == 0;
    }
    ~AsOrdinaryUser() {
        // The reverse order: root's uid must be back before the group can be set. The real uid was
        // never changed, which is what permits the return. Going on with the wrong ids would spoil
        // the tests that follow, hence the abort.
        if (switched_ && (::seteuid(0) != 0 || ::setegid(0) != 0)) std::abort();
    }
    bool active() const { return active_; }

private:
    static constexpr uid_t kNobody = 65534;
    // lchown changes a symbolic link itself and not what it points to, so nothing outside the tree
    // changes owner.
    static bool own(const fs::path& p) { return ::lchown(p.c_str(), kNobody, kNobody) == 0; }
    // active_ says that permission checks now apply, switched_ that there are ids to restore.
    // Started as uid 1000, for instance, active_ is true and switched_ stays false.
    bool active_ = false;
    bool switched_ = false;
};

// In plain byte order "B.KJY" would come before "a.kjy". The pattern also takes the upper-case
// extension, and .hidden.kjy is left out although it ends in .kjy.
const QStringList kKjyFiles{"a.kjy", "B.KJY", "c.kjy", "売却.kjy"};  // without case, kana last
// The parent comes first, then the rest without regard to case: by bytes "Zeta" would precede
// "sub". The .git directory is not listed.
const QStringList kTopDirectories{"[..]", "[sub]", "[Zeta]", "[お客様]"};

}  // namespace

// QtTest runs the private slots as tests, calling init and cleanup around each one and around each
// row of a _data function. The tests share the process's current directory, which the dialog
// changes, so they depend on init setting it anew.
class FileDialogTests : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> scratch_;
    fs::path top_;  // the scratch directory, as the system names it
    QString savedCurrent_;

private slots:
    // Each test starts in a fresh directory with a few files and subdirectories, and leaves
    // the program's current directory as it found it.
    void init() {
        savedCurrent_ = QDir::currentPath();
        scratch_ = std::make_unique<QTemporaryDir>();
        QVERIFY(scratch_->isValid());
        // The system reports the current directory with symbolic links resolved. If the temporary
        // directory is reached through a link, the path as QTemporaryDir gives it would not match
        // what the dialog shows.
        top_ = fs::canonical(scratch_->path().toStdString());
        // The names cover a second case, kana, another extension, no extension and a leading dot,
        // so that each filter in the tests has something to take and something to leave out.
        for (const char* name : {"a.kjy", "B.KJY", "c.kjy", "売却.kjy", "notes.txt", "README", ".hidden.kjy"}) touch(top_ / name);
        for (const char* name : {"sub", "Zeta", "お客様", ".git"}) fs::create_directory(top_ / name);
        touch(top_ / "sub" / "inner.kjy");
        // The dialog opens in the current directory, so this decides what it lists first.
        QVERIFY(QDir::setCurrent(QString::fromStdString(top_.string())));
    }
    void cleanup() {
        // The program steps out of the scratch tree before the tree is deleted; otherwise its
        // current directory would be one that no longer exists.
        QDir::setCurrent(savedCurrent_);
        std::error_code ec;
        // Comes before the reset, so QTemporaryDir has nothing left to delete. With the error
        // code, a failed removal does not throw.
        fs::remove_all(top_, ec);  // by bytes: QDir loses names that are not UTF-8
        scratch_.reset();
    }

    void listsAtOpen_data() {
        QTest::addColumn<int>("templateNumber");
        QTest::addColumn<bool>("hasFileList");
        QTest::newRow("open") << kOpenTemplate << true;
        QTest::newRow("save") << kSaveTemplate << false;
    }
    void listsAtOpen() {
        QFETCH(int, templateNumber);
        QFETCH(bool, hasFileList);
        std::string buffer = "*.kjy";
        const Run run = runScripted(templateNumber, buffer, [&](TemplateDialog* d) {
            QCOMPARE(nameField(d)->text(), QString("*.kjy"));
            QCOMPARE(nameField(d)->selectedText(), QString("*.kjy"));  // typing replaces it
            QCOMPARE(d->focusWidget(), nameField(d));
            QCOMPARE(directoryShown(d), QString::fromStdString(top_.string()));
            QCOMPARE(fileList(d) != nullptr, hasFileList);
            if (hasFileList) QCOMPARE(entries(fileList(d)), kKjyFiles);
            QCOMPARE(entries(directoryList(d)), kTopDirectories);
            QTest::keyClick(nameField(d), Qt::Key_Escape);
        });
        QVERIFY(!run.hung);
        QCOMPARE(run.result, FileDialogResult::Cancelled);
        QCOMPARE(buffer, std::string("*.kjy"));
    }

    void unlistablePatternFallsBackToAll() {
        // There is no directory "nowhere", so the first pattern cannot be listed. The dialog then
        // shows the current directory with *.* instead of failing, and the caller's buffer still
        // keeps its text after Cancel.
        std::string buffer = "nowhere/*.kjy";
        const Run run = runScripted(kOpenTemplate, buffer, [&](TemplateDialog* d) {
            QCOMPARE(nameField(d)->text(), QString("*.*"));
            // README has no dot and is still taken by *.*, while .hidden.kjy stays hidden.
            QCOMPARE(entries(fileList(d)), (QStringList{"a.kjy", "B.KJY", "c.kjy", "notes.txt", "README", "売却.kjy"}));
            d->reject();
        });
        QCOMPARE(run.result, FileDialogResult::Cancelled);
        QCOMPARE(buffer, std::string("nowhere/*.kjy"));
    }

    void patternRefilters() {
        std::string buffer = "*.kjy";
        const Run run = runScripted(kOpenTemplate, buffer, [&](TemplateDialog* d) {
            typeAndEnter(d, "*.*");
            QVERIFY(stillOpen(d));
            QCOMPARE(nameField(d)->text(), QString("*.*"));
            QCOMPARE(entries(fileList(d)), (QStringList{"a.kjy", "B.KJY", "c.kjy", "notes.txt", "README", "売却.kjy"}));
            // 売却.kjy drops out because two characters stand before its dot and ? takes only one.
            // The upper-case extension still finds the lower-case files.
            typeAndEnter(d, "?.KJY");
            QCOMPARE(entries(fileList(d)), (QStringList{"a.kjy", "B.KJY", "c.kjy"}));
            // Names with a leading dot appear only when the pattern itself starts with one. The
            // directory list does not follow the pattern: .git stays out of it, as the check after
            // next shows.
            typeAndEnter(d, ".*");
            QCOMPARE(entries(fileList(d)), QStringList{".hidden.kjy"});
            QCOMPARE(entries(directoryList(d)), kTopDirectories);
            QCOMPARE(here(), QString::fromStdString(top_.string()));
            d->reject();
        });
        QVERIFY(!run.hung);
        QCOMPARE(run.result, FileDialogResult::Cancelled);
    }

    // Moving stays: the next dialog opens where the last one was left, also after Cancel.
    void typedDirectoriesMoveTheDialog() {
        const QString top = QString::fromStdString(top_.string());
        std::string buffer = "*.kjy";
        const Run run = runScripted(kOpenTemplate, buffer, [&](TemplateDialog* d) {
            typeAndEnter(d, "sub");
            QVERIFY(stillOpen(d));
            QCOMPARE(directoryShown(d), top + "/sub");
            QCOMPARE(here(), top + "/sub");
            // After a move the field goes back to the pattern in force, not the directory name
            // just typed, and that same pattern filters the new directory.
            QCOMPARE(nameField(d)->text(), QString("*.kjy"));
            QCOMPARE(entries(fileList(d)), QStringList{"inner.kjy"});
            QCOMPARE(entries(directoryList(d)), QStringList{"[..]"});

            typeAndEnter(d, "..");
            QCOMPARE(directoryShown(d), top);
            QCOMPARE(entries(fileList(d)), kKjyFiles);
            QCOMPARE(entries(directoryList(d)), kTopDirectories);

            typeAndEnter(d, top + "/Zeta");
            QCOMPARE(directoryShown(d), top + "/Zeta");
            // The bracketed form in which the list shows an entry is also accepted when typed, and
            // here means the same as "..".
            typeAndEnter(d, "[..]");
            QCOMPARE(directoryShown(d), top);
            typeAndEnter(d, "sub/*.*");  // a pattern with a directory moves and filters
            QCOMPARE(directoryShown(d), top + "/sub");
            QCOMPARE(nameField(d)->text(), QString("*.*"));
            QCOMPARE(entries(fileList(d)), QStringList{"inner.kjy"});
            QTest::keyClick(nameField(d), Qt::Key_Escape);
        });
        QVERIFY(!run.hung);
        QCOMPARE(run.result, FileDialogResult::Cancelled);
        QCOMPARE(buffer, std::string("*.kjy"));
        QCOMPARE(here(), top + "/sub");
    }

    void listClicksFillTheNameAndDoubleClicksAct() {
        const std::string top = top_.string();
        std::string buffer = "*.kjy";
        const Run run = runScripted(kOpenTemplate, buffer, [&](TemplateDialog* d) {
            clickItem(fileList(d), "c.kjy", false);
            QCOMPARE(nameField(d)->text(), QString("c.kjy"));
            // One name field serves both lists: a click on a directory replaces the file name
            // chosen a moment ago.
            clickItem(directoryList(d), "[Zeta]", false);
            QCOMPARE(nameField(d)->text(), QString("[Zeta]"));
            QVERIFY(stillOpen(d));

            clickItem(directoryList(d), "[sub]", true);
            // The move happens only after the list has finished with the double click, so the
            // check is repeated until it holds or times out.
            QTRY_COMPARE(directoryShown(d), QString::fromStdString(top + "/sub"));
            QCOMPARE(nameField(d)->text(), QString("*.kjy"));
            clickItem(fileList(d), "inner.kjy", true);  // ends the dialog
        });
        QVERIFY(!run.hung);
        QCOMPARE(run.result, FileDialogResult::Chosen);
        QCOMPARE(buffer, top + "/sub/inner.kjy");
    }

    // Alt+D into the directory list, arrows, Enter: the same as typing the entry.
    void keyboardInTheLists() {
        const std::string top = top_.string();
        std::string buffer = "*.kjy";
        const Run run = runScripted(kOpenTemplate, buffer, [&](TemplateDialog* d) {
            // The mnemonic works only in the active window, which runScripted waits for before it
            // calls the script.
            QTest::keyClick(d, Qt::Key_D, Qt::AltModifier);
            QCOMPARE(d->focusWidget(), directoryList(d));
            QCOMPARE(nameField(d)->text(), QString("*.kjy"));  // focus alone chooses nothing
            QTest::keyClick(directoryList(d), Qt::Key_Down);
            // Compared with whatever entry is current, so the check does not depend on which row
            // the cursor held before the arrow key.
            QCOMPARE(nameField(d)->text(), directoryList(d)->currentItem()->text());
            QTest::keyClick(directoryList(d), Qt::Key_End);
            QCOMPARE(nameField(d)->text(), QString("[お客様]"));
            QTest::keyClick(directoryList(d), Qt::Key_Return);
            QCOMPARE(directoryShown(d), QString::fromStdString(top + "/お客様"));

            QTest::keyClick(d, Qt::Key_F, Qt::AltModifier);
            QCOMPARE(d->focusWidget(), fileList(d));
            // Alt+N brings the focus back to the name field, which typeAndEnter requires.
            QTest::keyClick(d, Qt::Key_N, Qt::AltModifier);
            typeAndEnter(d, "見積.kjy");
        });
        QVERIFY(!run.hung);
        QCOMPARE(run.result, FileDialogResult::Chosen);
        QCOMPARE(buffer, top + "/お客様/見積.kjy");
    }

    // A list's cursor is on its first entry once it has the focus: Enter takes that entry.
    void enterInAListTakesTheEntryUnderTheCursor() {
        std::string buffer = "*.kjy";
        // Kept outside the script because the list and its items belong to the dialog and are not
        // there to ask once it has closed.
        QString first;
        const Run run = runScripted(kOpenTemplate, buffer, [&](TemplateDialog* d) {
            QTest::keyClick(d, Qt::Key_F, Qt::AltModifier);
            QVERIFY(fileList(d)->currentItem());
            first = fileList(d)->item(0)->text();
            QTest::keyClick(fileList(d), Qt::Key_Return);
        });
        QVERIFY(!run.hung);
        QCOMPARE(run.result, FileDialogResult::Chosen);
        QCOMPARE(QString::fromStdString(buffer), QString::fromStdString(top_.string()) + "/" + first);
    }

    void okReturnsTheFullPath_data() {
        QTest::addColumn<int>("templateNumber");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("expected");  // below the scratch directory
        QTest::newRow("save: new name, case kept, no extension") << kSaveTemplate << "Case1" << "/Case1";
        QTest::newRow("save: existing file, no question") << kSaveTemplate << "a.kjy" << "/a.kjy";
        QTest::newRow("open: missing file") << kOpenTemplate << "none.kjy" << "/none.kjy";
        // A plain file name is returned even if its directory does not exist. A pattern in a
        // missing directory is refused instead, since there is nothing to list.
        QTest::newRow("open: in a missing directory") << kOpenTemplate << "gone/none.kjy" << "/gone/none.kjy";
        QTest::newRow("save: dots taken out") << kSaveTemplate << "./sub/../Case2.kjy" << "/Case2.kjy";
    }
    void okReturnsTheFullPath() {
        QFETCH(int, templateNumber);
        QFETCH(QString, typed);
        QFETCH(QString, expected);
        // Taken before the dialog runs, so that a save which touched or emptied the existing a.kjy
        // would show in the comparison at the end.
        const fs::file_time_type before = fs::last_write_time(top_ / "a.kjy");
        std::string buffer = "*.kjy";
        const Run run = runScripted(templateNumber, buffer, [&](TemplateDialog* d) { typeAndEnter(d, typed); });
        QVERIFY(!run.hung);  // a question would have stayed open
        QCOMPARE(run.result, FileDialogResult::Chosen);
        QCOMPARE(QString::fromStdString(buffer), QString::fromStdString(top_.string()) + expected);
        QVERIFY(!fs::exists(top_ / "Case1"));  // the dialog creates nothing
        QCOMPARE(fs::last_write_time(top_ / "a.kjy"), before);
    }

    void cancelLeavesTheBuffer_data() {
        QTest::addColumn<int>("templateNumber");
        QTest::addColumn<QString>("how");
        QTest::newRow("open, Cancel button") << kOpenTemplate << "button";
        QTest::newRow("save, Esc") << kSaveTemplate << "esc";
        QTest::newRow("save, close box") << kSaveTemplate << "close";
    }
    void cancelLeavesTheBuffer() {
        QFETCH(int, templateNumber);
        QFETCH(QString, how);
        std::string buffer = "*.kjy";
        const Run run = runScripted(templateNumber, buffer, [&](TemplateDialog* d) {
            // The pattern is selected when the dialog opens, so these keys replace it without
            // clearing the field first.
            type(nameField(d), "Case1");  // typed, but not confirmed
            if (how == "button") d->control<QPushButton>(kCancelButton)->click();
            if (how == "esc") QTest::keyClick(nameField(d), Qt::Key_Escape);
            if (how == "close") d->close();
        });
        QVERIFY(!run.hung);
        QCOMPARE(run.result, FileDialogResult::Cancelled);
        QCOMPARE(buffer, std::string("*.kjy"));
    }

    void malformedNameKeepsTheDialogOpen_data() {
        QTest::addColumn<QString>("typed");
        QTest::newRow("empty") << "";
        QTest::newRow("blanks") << "   ";
        // PATH_MAX counts the terminating zero, so a name of PATH_MAX characters is already one
        // too long, even before a directory is put in front.
        QTest::newRow("longer than a path can be") << QString(PATH_MAX, 'x');
        QTest::newRow("pattern in a missing directory") << "nowhere/*.kjy";
        // Wildcards are accepted only in the last part of a path.
        QTest::newRow("wildcard in a directory") << "s*/inner.kjy";
        QTest::newRow("missing directory") << "nowhere/";
    }
    void malformedNameKeepsTheDialogOpen() {
        QFETCH(QString, typed);
        std::string buffer = "*.kjy";
        const Run run = runScripted(kOpenTemplate, buffer, [&](TemplateDialog* d) {
            typeAndEnter(d, typed);
            QVERIFY(stillOpen(d));
            QCOMPARE(d->focusWidget(), nameField(d));
            QCOMPARE(nameField(d)->text(), typed);  // left to be corrected
            QCOMPARE(nameField(d)->selectedText(), typed);
            // A refused name must change nothing else: the files listed, the filter and the
            // current directory stay as they were.
            QCOMPARE(entries(fileList(d)), kKjyFiles);
            QCOMPARE(here(), QString::fromStdString(top_.string()));
            // Also ends the dialog, so the run finishes as Chosen and not through the watchdog.
            typeAndEnter(d, "Case3");  // and it still works
        });
        QVERIFY(!run.hung);
        QCOMPARE(run.result, FileDialogResult::Chosen);
        QCOMPARE(buffer, (top_ / "Case3").string());
    }

    // A directory entry that cannot be listed is refused like a typed one, never taken for a
    // file of its name: the save would create "[..]" or "[locked]".
    void unenterableDirectoriesAreRefused_data() {
        QTest::addColumn<int>("templateNumber");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("how");
        QTest::newRow("save: [..] of an unreadable parent, double click") << kSaveTemplate << "[..]" << "double click";
        QTest::newRow("save: [..] of an unreadable parent, typed") << kSaveTemplate << "[..]" << "typed";
        QTest::newRow("save: unreadable subdirectory, double click") << kSaveTemplate << "[locked]" << "double click";
        QTest::newRow("open: unreadable subdirectory, Enter in the list") << kOpenTemplate << "[locked]" << "Enter";
        QTest::newRow("open: unreadable subdirectory, click and OK") << kOpenTemplate << "[locked]" << "click, OK";
    }
    void unenterableDirectoriesAreRefused() {
        QFETCH(int, templateNumber);
        QFETCH(QString, entry);
        QFETCH(QString, how);
        // The dialog runs in start, which can be listed, while the directory above it and the one
        // below it cannot. Both directions can so be refused from one place.
        const fs::path parent = top_ / "parent", start = parent / "start";
        fs::create_directories(start / "locked");
        touch(start / "inside.kjy");
        QVERIFY(QDir::setCurrent(QString::fromStdString(start.string())));
        // Without read permission a directory cannot be listed, but with execute permission it can
        // be passed through. That keeps start reachable under a parent that refuses to be read.
        constexpr auto kSearchOnly = fs::perms::owner_write | fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec;
        fs::permissions(parent, kSearchOnly);  // 0311
        fs::permissions(start / "locked", kSearchOnly);

        std::string buffer = "*.kjy";
        Run run{};
        {
            // The inner block ends the switch of user before the permissions are put back below.
            // run is declared outside it so that the result outlives the block.
            const AsOrdinaryUser user(top_);
            QVERIFY(user.active());
            run = runScripted(templateNumber, buffer, [&](TemplateDialog* d) {
                QCOMPARE(entries(directoryList(d)), (QStringList{"[..]", "[locked]"}));
                QListWidget* list = directoryList(d);
                if (how == "double click") doubleClickItem(list, entry);
                if (how == "typed") typeAndEnter(d, entry);
                if (how == "click, OK") {
                    clickItem(list, entry, false);
                    d->control<QPushButton>(kOkButton)->click();
                }
                if (how == "Enter") {
                    list->setFocus();
                    // value(0) gives a null item when nothing matches, where front() on an empty
                    // list would be undefined.
                    list->setCurrentItem(list->findItems(entry, Qt::MatchExactly).value(0));
                    QTest::keyClick(list, Qt::Key_Return);
                }
                QVERIFY(stillOpen(d));
                QCOMPARE(d->focusWidget(), nameField(d));
                // However the entry was chosen, the refusal ends the same way: focus in the name
                // field, with the entry there selected for correction.
                QCOMPARE(nameField(d)->selectedText(), entry);
                QCOMPARE(here(), QString::fromStdString(start.string()));
                if (fileList(d)) QCOMPARE(entries(fileList(d)), QStringList{"inside.kjy"});
                d->reject();
            });
        }
        // Read permission must return before cleanup, since removing a tree means listing its
        // directories.
        fs::permissions(parent, fs::perms::owner_all, fs::perm_options::add);
        fs::permissions(start / "locked", fs::perms::owner_all, fs::perm_options::add);
        QVERIFY(!run.hung);
        QCOMPARE(run.result, FileDialogResult::Cancelled);
        QCOMPARE(buffer, std::string("*.kjy"));
    }

    // A name from the list is that file, whatever it holds: "?" and "*" are no pattern there,
    // and bytes that are not UTF-8 are kept though shown replaced. Typed, a name that is a file
    // is that file too.
    void listedNamesAreNames_data() {
        QTest::addColumn<int>("templateNumber");
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<int>("row");  // where the file list shows it; -1: typed instead
        QTest::newRow("open: ? chosen from the list") << kOpenTemplate << QByteArray("what?.kjy") << 1;
        QTest::newRow("open: * chosen from the list") << kOpenTemplate << QByteArray("a*b.kjy") << 0;
        // Rows 2 and 3 look identical on screen. The name holding the real replacement character
        // is row 2 and the one with the stray byte row 3, so the list must keep each row's own
        // bytes to return the right file.
        QTest::newRow("open: not UTF-8, from the list") << kOpenTemplate << QByteArray("x\xFF.kjy") << 3;
        QTest::newRow("open: its look-alike, from the list") << kOpenTemplate << QByteArray("x\xEF\xBF\xBD.kjy") << 2;
        QTest::newRow("open: ? typed, the file exists") << kOpenTemplate << QByteArray("what?.kjy") << -1;
        QTest::newRow("save: * typed, the file exists") << kSaveTemplate << QByteArray("a*b.kjy") << -1;
    }
    void listedNamesAreNames() {
        QFETCH(int, templateNumber);
        QFETCH(QByteArray, name);
        QFETCH(int, row);
        const fs::path odd = top_ / "odd";
        fs::create_directory(odd);
        for (const char* file : {"what?.kjy", "a*b.kjy", "x\xFF.kjy", "x\xEF\xBF\xBD.kjy"}) touch(odd / file);
        QVERIFY(QDir::setCurrent(QString::fromStdString(odd.string())));
        const QString lookalike = QString("x") + QChar::ReplacementCharacter + ".kjy";

        std::string buffer = "*.kjy";
        const Run run = runScripted(templateNumber, buffer, [&](TemplateDialog* d) {
            // Only names that are valid UTF-8 have row -1, so the conversion to typed text loses
            // nothing.
            if (row < 0) return typeAndEnter(d, QString::fromUtf8(name));
            QCOMPARE(entries(fileList(d)), (QStringList{"a*b.kjy", "what?.kjy", lookalike, lookalike}));
            clickRow(fileList(d), row, true);
        });
        QVERIFY(!run.hung);
        QCOMPARE(run.result, FileDialogResult::Chosen);
        // Compared as raw bytes; a comparison through QString would make the two look-alikes
        // equal.
        QCOMPARE(buffer, (odd / name.toStdString()).native());
    }

    // A typed wildcard is still a pattern where no file has that name.
    void typedPatternsStillFilterBesideOddNames() {
        touch(top_ / "what?.kjy");
        std::string buffer = "*.kjy";
        const Run run = runScripted(kOpenTemplate, buffer, [&](TemplateDialog* d) {
            typeAndEnter(d, "wha*");
            QVERIFY(stillOpen(d));
            QCOMPARE(entries(fileList(d)), QStringList{"what?.kjy"});
            d->reject();
        });
        QCOMPARE(run.result, FileDialogResult::Cancelled);
    }

    // A directory whose name is not UTF-8 can be entered: its file opened, or a new name for a
    // save, comes back under the directory's own bytes.
    void directoriesThatAreNotUtf8CanBeEntered() {
        const fs::path odd = top_ / "d\xFE";
        fs::create_directory(odd);
        touch(odd / "in\xFD.kjy");
        const QString shown = QString("d") + QChar::ReplacementCharacter;
        // Both templates run in one test, so the second pass relies on the current directory being
        // set back at the end of the loop.
        for (const int templateNumber : {kOpenTemplate, kSaveTemplate}) {
            std::string buffer = "*.kjy";
            const Run run = runScripted(templateNumber, buffer, [&](TemplateDialog* d) {
                doubleClickItem(directoryList(d), "[" + shown + "]");
                // Asked of the filesystem library and not of QDir, because a QString cannot hold
                // the stray byte and would compare as another name.
                QCOMPARE(fs::current_path(), odd);
                QCOMPARE(directoryShown(d), QString::fromStdString(top_.string()) + "/" + shown);
                if (fileList(d)) QCOMPARE(entries(fileList(d)), QStringList{QString("in") + QChar::ReplacementCharacter + ".kjy"});
                // With a file list the existing file is opened; without one, as in a save, a new
                // name is typed. Either way the dialog has closed when the script ends.
                if (fileList(d)) return clickRow(fileList(d), 0, true);
                typeAndEnter(d, "Case1");
            });
            QVERIFY(!run.hung);
            QCOMPARE(run.result, FileDialogResult::Chosen);
            QCOMPARE(buffer, (odd / (templateNumber == kOpenTemplate ? "in\xFD.kjy" : "Case1")).native());
            QVERIFY(QDir::setCurrent(QString::fromStdString(top_.string())));
        }
    }

    void unknownTemplateIsRefused() {
        std::string buffer = "*.kjy";
        // Called without runScripted because no dialog is expected to appear: the number is
        // refused at once and the buffer left alone.
        QCOMPARE(runFileDialog(nullptr, 1, buffer), FileDialogResult::NoSuchTemplate);
        QCOMPARE(buffer, std::string("*.kjy"));
    }

    // The rules underneath, for what the dialog tests do not reach.
    void patterns_data() {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("matches");
        QTest::newRow("*.* takes a name without a dot") << "*.*" << "README" << true;
        QTest::newRow("letters without case") << "*.kjy" << "CASE.KJY" << true;
        QTest::newRow("extension must end the name") << "*.kjy" << "a.kjy.bak" << false;
        QTest::newRow("? is one character") << "?.kjy" << "ab.kjy" << false;
        // The kana is three bytes long in UTF-8, so matching has to go by characters and not by
        // bytes.
        QTest::newRow("? takes a whole kana") << "?.kjy" << "あ.kjy" << true;
        QTest::newRow("name.* without extension") << "case.*" << "case" << true;
        // The first star takes "x" and the second "ybz", which leaves the final c of the pattern
        // for the last character of the name.
        QTest::newRow("stars backtrack") << "a*b*c" << "axbybzc" << true;
        // The c is found in third place, but the d after it is left over, and a pattern must cover
        // the whole name.
        QTest::newRow("stars need the rest") << "a*c" << "abcd" << false;
    }
    void patterns() {
        QFETCH(QString, pattern);
        QFETCH(QString, name);
        QFETCH(bool, matches);
        QCOMPARE(matchesPattern(pattern.toStdString(), name.toStdString()), matches);
    }

    void names() {
        const fs::path top = top_;
        // Taking a string_view lets a name with a zero byte inside arrive at its full length.
        const auto kind = [&](std::string_view typed) { return interpretName(typed, top).kind; };
        using K = NameAction::Kind;

        QCOMPARE(interpretName("[sub]", top).directory, top / "sub");
        QCOMPARE(kind("[Zeta]"), K::Move);
        QCOMPARE(kind("[nothing]"), K::Choose);  // a file may be called that
        // The full-width blank, E3 80 80 in UTF-8, is trimmed like an ordinary one. The literal is
        // split because C is a hex digit and would otherwise be read as part of the \x80 escape.
        QCOMPARE(interpretName(" \xE3\x80\x80" "Case1 ", top).file, top / "Case1");
        QCOMPARE(kind("\xE3\x80\x80"), K::Malformed);
        // This pair marks the limit: NAME_MAX bytes are accepted, one more is not.
        QCOMPARE(kind(std::string(NAME_MAX + 1, 'x')), K::Malformed);
        QCOMPARE(kind(std::string(NAME_MAX, 'x')), K::Choose);
        // The length is given explicitly; without it the string would end at the zero byte and be
        // just "a".
        QCOMPARE(kind(std::string("a\0b", 3)), K::Malformed);
        // The trailing slash asks for a directory, and a.kjy is a file.
        QCOMPARE(kind("a.kjy/"), K::Malformed);
        // The path is not shortened on paper to the directory above: "gone" does not exist, so
        // neither does anything reached through it.
        QCOMPARE(kind("gone/.."), K::Malformed);
        QCOMPARE(interpretName("Case1", fs::path()).kind, K::Malformed);  // no current directory to go by

        // Builds the absolute path of sub and passes "/" as the current directory, so the result
        // can only come from the typed name.
        const NameAction filter = interpretName("/" + (top / "sub").relative_path().string() + "/*.KJY", "/");
        QCOMPARE(filter.kind, K::Filter);
        QCOMPARE(filter.directory, top / "sub");
        QCOMPARE(filter.pattern, std::string("*.KJY"));

        touch(top / "*.kjy");  // a file, when typed; the caller's first pattern stays a pattern
        QCOMPARE(interpretName("*.kjy", top).file, top / "*.kjy");
        QCOMPARE(interpretPattern("*.kjy", top).kind, K::Filter);
        // With false the entry counts as a file, so the brackets stay part of its name even though
        // a directory sub exists. Typed, the same text moves into that directory.
        QCOMPARE(interpretEntry("[sub]", false, top).file, top / "[sub]");  // a file may be called that

        QVERIFY(readDirectory("/")->directories.front() != "..");  // the root has no parent
        // A directory that cannot be read gives an empty result, which callers must test before
        // using the lists in it.
        QVERIFY(!readDirectory(top / "gone"));
    }
};

// Supplies main with the QApplication that widgets need and runs the test slots. The .moc file is
// included below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(FileDialogTests)
#include "file_dialog_tests.moc"
