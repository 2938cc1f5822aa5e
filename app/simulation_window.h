// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one main window: it holds the open case, answers the menu commands and asks before it
// closes a modified case.

#include <QMainWindow>

#include "app/analysis_menu.h"
#include "app/case_commands.h"
#include "app/case_recovery.h"
#include "app/client_area.h"
#include "document/case_document.h"

namespace quovel {

namespace testing {
struct WindowProbe;
}

class TSimulationWindow : public QMainWindow, private Shell {
    Q_OBJECT
public:
    // The menu, dialogs and messages follow the installed translation; the painted labels
    // follow language.
    explicit TSimulationWindow(Language language = Language::Japanese);

    // The close query, for the window's close request.
    bool confirmClose() { return commands_.confirmClose(); }

    // The session manager's shutdown query: asks, while the case is modified and the session
    // manager lets it, the close question once. True lets the session end; the close that
    // follows then asks nothing. False cancels the logout.
    bool sessionMayEnd(bool mayAsk);

    // Opens a case file named on the command line, as the open command opens the file it is
    // given; a relative path is made absolute, so that a recovery file names the same file
    // wherever the next start runs.
    void openCaseFile(const std::string& path);

    // Offers a case left behind by a run that did not end normally (at most one per start);
    // a damaged recovery file is reported and put aside.
    void offerRecovery();
signals:
    // A menu command ran on the case (new, open, preconditions, results, ...): windows that
    // show the case follow it.
    void caseUpdated();

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    friend struct testing::WindowProbe;  // the tests read the case the window holds

    void buildMenu();
    void warmGlyphsOnFirstMenu();
    void keepNormalSize();
    void respond(Command command);

    DialogResult runConditionsDialog(Preconditions& texts) override;
    FileDialogResult runFileDialog(int templateNumber, std::string& pathBuffer) override;
    DialogResult runAboutBox() override;
    MessageAnswer showMessage(std::string_view text, std::string_view caption, MessageStyle style) override;
    void setCaption(const std::string& caption) override;
    ClientSurface& clientSurface() override { return client_->surface(); }
    // Every change to the case, from any window, passes here: it keeps the recovery file.
    void caseChanged() override;
    void tableShown() override { client_->tableShown(); }
    void graphShown() override { client_->graphShown(); }

    CaseDocument document_;
    ClientArea* client_;
    QSize normalSize_;  // the one size outside maximised
    CaseRecovery recovery_;
    // The session may end: set by the shutdown query, cleared by the next command.
    bool sessionEnding_ = false;
    bool keepRecovery_ = false;  // it ended without asking: the case waits for the next start
    bool recoveryWarned_ = false;  // the recovery file could not be written, and the user was told
    CaseCommands commands_;
    AnalysisMenu* analysis_;
};

}  // namespace quovel
