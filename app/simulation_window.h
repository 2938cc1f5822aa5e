#pragma once
// The one main window: it holds the open case, answers the menu commands and asks before it
// closes a modified case.

#include <QMainWindow>

#include "app/case_commands.h"
#include "app/client_area.h"
#include "document/case_document.h"

namespace quovel {

class TSimulationWindow : public QMainWindow, private Shell {
    Q_OBJECT
public:
    // The menu, dialogs and messages follow the installed translation; the painted labels
    // follow language.
    explicit TSimulationWindow(Language language = Language::Japanese);

    const CaseDocument& document() const { return document_; }
    CaseCommands& commands() { return commands_; }
    ClientArea& clientArea() { return *client_; }

    // The close query, for the window's close request and the session manager's.
    bool confirmClose() { return commands_.confirmClose(); }

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void buildMenu();

    DialogResult runConditionsDialog(Preconditions& texts) override;
    FileDialogResult runFileDialog(int templateNumber, std::string& pathBuffer) override;
    DialogResult runAboutBox() override;
    MessageAnswer showMessage(std::string_view text, std::string_view caption, MessageStyle style) override;
    void setCaption(const std::string& caption) override;
    ClientSurface& clientSurface() override { return client_->surface(); }

    CaseDocument document_;
    ClientArea* client_;
    CaseCommands commands_;
};

}  // namespace quovel
