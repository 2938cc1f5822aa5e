// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/simulation_window.h"

#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QShowEvent>
#include <QMenuBar>
#include <QProxyStyle>
#include <QTimer>

#include <filesystem>
#include <memory>
#include <system_error>
#include <utility>

#include "app/conditions_dialog.h"
#include "document/captions.h"
#include "document/recovery_file.h"
#include "document/transitions.h"
#include "platform/file_dialog.h"
#include "platform/message_box.h"
#include "platform/program_icon.h"
#include "platform/template_dialog.h"
#include "platform/translation.h"
#include "platform/utf8_text.h"
#include "platform/window_frame.h"
#include "resources/dialog_templates.h"

namespace quovel {

namespace {

constexpr const char* kContext = "TSimulationWindow";
constexpr const char* kRecoveryCaption = QT_TRANSLATE_NOOP("TSimulationWindow", "前提条件の復元");
// "%1" is the case's file name or the untitled word, "%2" when it was left.
constexpr const char* kRecoveryQuestion = QT_TRANSLATE_NOOP(
    "TSimulationWindow",
    "前回保管されないまま終了した前提条件が残っています.\n事例: %1\n終了: %2\n復元しますか？\n(いいえ: 破棄します)");
constexpr const char* kRecoveryDamaged =
    QT_TRANSLATE_NOOP("TSimulationWindow", "復元ファイルが壊れているため読み込みませんでした.\n");
// "%1" is the recovery folder.
constexpr const char* kRecoveryUnwritable = QT_TRANSLATE_NOOP(
    "TSimulationWindow",
    "復元ファイルを %1 に書き込めません.\nこのまま異常終了すると, 保管していない変更は失われます.\n(変更のたびに書き込みを試みます)");

// The case a recovery file would restore, as the question names it.
QString recoveredName(const RecoveredCase& recovered) {
    if (recovered.filePath.empty()) return utf8(captionWords().untitled);
    return QFileInfo(QFile::decodeName(recovered.filePath.c_str())).fileName();
}

// A menu bar lays out the pop-ups after a separator at its right end only where the style
// draws separators; this one does, for the main window's bar alone.
class HelpAtRightStyle : public QProxyStyle {
public:
    explicit HelpAtRightStyle(QObject* owner) { setParent(owner); }
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* data) const override {
        if (hint == SH_DrawMenuBarSeparator) return 1;
        return QProxyStyle::styleHint(hint, option, widget, data);
    }
};

}  // namespace

TSimulationWindow::TSimulationWindow(Language language)
    : client_(new ClientArea(document_, language, this)),
      commands_(document_, *this, language),
      analysis_(new AnalysisMenu(document_, language, this, [this] { caseChanged(); })) {
    client_->setObjectName(QStringLiteral("clientArea"));
    setCentralWidget(client_);
    connect(this, &TSimulationWindow::caseUpdated, analysis_, &AnalysisMenu::caseChanged);
    buildMenu();
    setWindowIcon(programIcon());
    setCaption(untitledCaption(captionWords()));
    normalSize_ = sizeHint();
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    // Not resizable by dragging, yet maximisable: window managers offer maximise only to a
    // window that may grow, so it may, with a frame that has no resize handles; a size dragged
    // to all the same is taken back.
    setMinimumSize(normalSize_);
    resize(normalSize_);
    move(0, 0);
}

void TSimulationWindow::buildMenu() {
    // One bar, so the arrow keys cycle through all five pop-ups and assistive technology sees
    // one menu bar; a separator before the help pop-up puts it at the right end.
    QMenuBar* bar = menuBar();
    bar->setStyle(new HelpAtRightStyle(bar));
    for (const MenuPopup& popup : mainMenu()) {
        if (popup.atRightEnd) bar->addSeparator();
        QMenu* menu = bar->addMenu(translated(kMenuContext, popup.text));
        for (const MenuItem& item : popup.items) {
            if (item.separator) {
                menu->addSeparator();
                continue;
            }
            QAction* action = menu->addAction(translated(kMenuContext, item.text));
            action->setData(static_cast<int>(item.command));
            const Command command = item.command;
            if (isAnalysisCommand(command)) action->setEnabled(AnalysisMenu::hasResponse(command));
            connect(action, &QAction::triggered, this, [this, command] { respond(command); });
        }
    }
    warmGlyphsOnFirstMenu();
}

// Every command starts from a menu: the screen font is loaded and its glyphs drawn once, off
// screen, as a menu first opens. The window that only shows needs neither, and the first
// results command then paints at full speed.
void TSimulationWindow::warmGlyphsOnFirstMenu() {
    auto warmed = std::make_shared<bool>(false);
    for (QMenu* menu : findChildren<QMenu*>()) {
        connect(menu, &QMenu::aboutToShow, menu, [warmed, client = client_] {
            if (!std::exchange(*warmed, true)) client->warmUp();
        });
    }
}

void TSimulationWindow::respond(Command command) {
    sessionEnding_ = keepRecovery_ = false;  // the logout did not happen; the user works on
    if (analysis_->respond(command)) return;
    if (!commands_.dispatch(command)) {
        close();  // exit: the window's close request
        return;
    }
    emit caseUpdated();
}

void TSimulationWindow::closeEvent(QCloseEvent* event) {
    if (!sessionEnding_ && !confirmClose()) {
        event->ignore();
        return;
    }
    if (!keepRecovery_) recovery_.discard();
    event->accept();
}

bool TSimulationWindow::sessionMayEnd(bool mayAsk) {
    if (document_.modified && !mayAsk) {
        keepRecovery_ = true;
    } else if (!confirmClose()) {
        return false;
    }
    sessionEnding_ = true;
    return true;
}

void TSimulationWindow::openCaseFile(const std::string& path) {
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(path, error);
    commands_.openFile(error ? path : absolute.string());
    emit caseUpdated();
}

void TSimulationWindow::offerRecovery() {
    for (CaseRecovery::LeftBehind& left : recovery_.leftBehind()) {
        QFile file(left.path());
        std::optional<RecoveredCase> recovered;
        if (file.open(QIODevice::ReadOnly) && file.size() <= qint64(kMaxRecoveryBytes)) {
            const QByteArray bytes = file.readAll();
            recovered = parseRecovery(std::string_view(bytes.constData(), std::size_t(bytes.size())));
        }
        file.close();
        if (!recovered) {
            // Put aside, never over another file, so that it is not reported again.
            const QString aside = left.path() + ".damaged";
            const QString kept = QFile::rename(left.path(), aside) ? aside : left.path();
            showMessage(translatedUtf8(kContext, kRecoveryDamaged) + kept.toStdString(),
                        translatedUtf8(kContext, kRecoveryCaption), MessageStyle::OkExclamation);
            continue;
        }
        if (document_.modified) return;  // one a start; the rest wait for the next
        const QString question = translated(kContext, kRecoveryQuestion)
                                     .arg(recoveredName(*recovered), left.leftAt().toString(QStringLiteral("yyyy-MM-dd HH:mm")));
        if (showMessage(question.toStdString(), translatedUtf8(kContext, kRecoveryCaption), MessageStyle::YesNoQuestion) ==
            MessageAnswer::Yes) {
            recoveredCase(document_, *recovered);
            setCaption(document_.untitled ? untitledCaption(captionWords()) : fileCaption(document_.filePath, captionWords()));
            caseChanged();
            emit caseUpdated();
        }
        left.remove();
    }
}

void TSimulationWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (!event->spontaneous()) askForFrameWithoutResizing(this);
}

void TSimulationWindow::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    // Checked once the window manager's events at hand are handled: a maximise may bring the
    // new size before the new state.
    if (size() != normalSize_) QTimer::singleShot(0, this, &TSimulationWindow::keepNormalSize);
}

void TSimulationWindow::keepNormalSize() {
    const auto grown = Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized;
    if (!(windowState() & grown) && size() != normalSize_) resize(normalSize_);
}

void TSimulationWindow::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange) client_->paintWindow();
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

void TSimulationWindow::caseChanged() {
    if (recovery_.keep(document_)) {
        recoveryWarned_ = false;
        return;
    }
    if (recoveryWarned_) return;  // once, until it works again
    recoveryWarned_ = true;
    showMessage(translated(kContext, kRecoveryUnwritable).arg(QDir::toNativeSeparators(recovery_.directory())).toStdString(),
                translatedUtf8(kContext, kRecoveryCaption), MessageStyle::OkExclamation);
}

MessageAnswer TSimulationWindow::showMessage(std::string_view text, std::string_view caption, MessageStyle style) {
    return showMessageBox(this, text, caption, style);
}

void TSimulationWindow::setCaption(const std::string& caption) { setWindowTitle(utf8(caption)); }

}  // namespace quovel
