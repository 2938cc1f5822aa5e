#include "app/analysis_windows.h"

#include <QScreen>
#include <QWidget>

#include "app/comparison_window.h"

namespace quovel {

namespace {

// To the right of the main window when the screen has room, so that both can be seen.
void placeBeside(QWidget& window, const QWidget& owner) {
    const QRect frame = owner.frameGeometry();
    const QScreen* screen = owner.screen();
    const QPoint at = frame.topRight() + QPoint(1, 0);
    if (screen != nullptr && screen->availableGeometry().contains(QRect(at, window.sizeHint())))
        window.move(at);
}

}  // namespace

AnalysisWindows::AnalysisWindows(CaseDocument& document, QWidget* owner)
    : QObject(owner), doc_(document), owner_(owner) {}

const AnalysisWindows::Response* AnalysisWindows::responseFor(Command command) {
    for (const Response& r : kResponses) {
        if (r.command == command) return &r;
    }
    return nullptr;
}

bool AnalysisWindows::isAnalysisCommand(Command command) { return responseFor(command) != nullptr; }

bool AnalysisWindows::hasResponse(Command command) {
    const Response* r = responseFor(command);
    return r != nullptr && r->run != nullptr;
}

bool AnalysisWindows::respond(Command command) {
    const Response* r = responseFor(command);
    if (r == nullptr) return false;
    if (r->run != nullptr) (this->*(r->run))();
    return true;
}

void AnalysisWindows::caseChanged() {
    if (comparison_ != nullptr && comparison_->isVisible()) comparison_->refresh();
}

void AnalysisWindows::showComparison() {
    if (comparison_ == nullptr) {
        comparison_ = new ComparisonWindow(doc_, owner_);
        placeBeside(*comparison_, *owner_);
    } else {
        comparison_->refresh();  // it did not follow the case while hidden
    }
    comparison_->show();
    comparison_->raise();
    comparison_->activateWindow();
}

}  // namespace quovel
