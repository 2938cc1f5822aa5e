#include "app/simulation_window.h"

#include <QCloseEvent>
#include <QMenuBar>

#include "app/conditions_dialog.h"
#include "document/captions.h"
#include "platform/file_dialog.h"
#include "platform/message_box.h"
#include "platform/program_icon.h"
#include "platform/template_dialog.h"
#include "platform/translation.h"
#include "resources/dialog_templates.h"

namespace quovel {

namespace {

QString utf8(std::string_view text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }

}  // namespace

TSimulationWindow::TSimulationWindow(Language language)
    : client_(new ClientArea(document_, language, this)), commands_(document_, *this, language) {
    setCentralWidget(client_);
    buildMenu();
    setWindowIcon(programIcon());
    setCaption(untitledCaption(captionWords()));
    // Not resizable by dragging; the bands keep their place when maximised.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    setFixedSize(sizeHint());
    move(0, 0);
}

void TSimulationWindow::buildMenu() {
    // The help pop-up stands at the right end, in a bar of its own in the corner.
    auto* rightBar = new QMenuBar(menuBar());
    for (const MenuPopup& popup : mainMenu()) {
        QMenuBar* bar = popup.atRightEnd ? rightBar : menuBar();
        QMenu* menu = bar->addMenu(translated(kMenuContext, popup.text));
        for (const MenuItem& item : popup.items) {
            if (item.separator) {
                menu->addSeparator();
                continue;
            }
            QAction* action = menu->addAction(translated(kMenuContext, item.text));
            action->setData(static_cast<int>(item.command));
            const Command command = item.command;
            connect(action, &QAction::triggered, this, [this, command] {
                if (!commands_.dispatch(command)) close();  // exit: the window's close request
            });
        }
    }
    menuBar()->setCornerWidget(rightBar, Qt::TopRightCorner);
}

void TSimulationWindow::closeEvent(QCloseEvent* event) {
    if (confirmClose()) {
        event->accept();
    } else {
        event->ignore();
    }
}

void TSimulationWindow::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange) return;
    // Maximised, the window may grow; restored, it goes back to its one size.
    if (isMaximized()) {
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    } else if (!isMinimized()) {
        setFixedSize(sizeHint());
    }
    client_->paintWindow();
}

DialogResult TSimulationWindow::runConditionsDialog(Preconditions& texts) {
    TConditionsDialog dialog(this, texts);
    const DialogResult result = dialog.run();
    if (result == DialogResult::Ok) texts = dialog.enteredTexts();
    return result;
}

FileDialogResult TSimulationWindow::runFileDialog(int templateNumber, std::string& pathBuffer) {
    return quovel::runFileDialog(this, templateNumber, pathBuffer);
}

DialogResult TSimulationWindow::runAboutBox() {
    TemplateDialog about(aboutTemplate(), this);
    return about.exec() == QDialog::Accepted ? DialogResult::Ok : DialogResult::Cancel;
}

MessageAnswer TSimulationWindow::showMessage(std::string_view text, std::string_view caption, MessageStyle style) {
    return showMessageBox(this, text, caption, style);
}

void TSimulationWindow::setCaption(const std::string& caption) { setWindowTitle(utf8(caption)); }

}  // namespace quovel
