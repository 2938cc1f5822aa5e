#pragma once
// The one main window: it holds the open case, answers the menu commands and asks before it
// closes a modified case.

#include <QMainWindow>

#include "app/analysis_windows.h"
#include "app/case_commands.h"
#include "app/client_area.h"
#include "document/case_document.h"

namespace quovel {

class TSimulationWindow : public QMainWindow, private Shell {
    Q_OBJECT
public:
    TSimulationWindow();

    const CaseDocument& document() const { return document_; }
    CaseCommands& commands() { return commands_; }
    AnalysisWindows& analysis() { return *analysis_; }
    ClientArea& clientArea() { return *client_; }

    // The close query, for the window's close request and the session manager's.
    bool confirmClose() { return commands_.confirmClose(); }

signals:
    // A menu command ran on the case (new, open, preconditions, results, ...): windows that
    // show the case follow it.
    void caseChanged();

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void buildMenu();
    void respond(Command command);

    int runConditionsDialog(Preconditions& texts) override;
    int runFileDialog(int templateNumber, std::string& pathBuffer) override;
    int runAboutBox() override;
    int showMessage(std::string_view text, std::string_view caption, unsigned style) override;
    void setCaption(const std::string& caption) override;
    ClientSurface& clientSurface() override { return client_->surface(); }

    CaseDocument document_;
    ClientArea* client_;
    CaseCommands commands_{document_, *this};
    AnalysisWindows* analysis_;
};

}  // namespace quovel
