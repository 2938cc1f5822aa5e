// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/analysis_window.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QLayout>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>

#include <algorithm>
#include <tuple>

namespace quovel {

namespace {

// A plain QWidget window is a "filler" to AT-SPI; ours are frames.
QAccessibleInterface* frameRole(const QString& className, QObject* object) {
    if (className != QLatin1String("quovel::AnalysisWindow") || !object->isWidgetType()) return nullptr;
    return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Window);
}

long long overlap(const QRect& a, const QRect& b) {
    const QRect i = a.intersected(b);
    return i.isEmpty() ? 0 : static_cast<long long>(i.width()) * i.height();
}

}  // namespace

AnalysisWindow::AnalysisWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
    static const bool installed = [] {
        QAccessible::installFactory(frameRole);
        return true;
    }();
    (void)installed;
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setContext(Qt::WindowShortcut);
    connect(escape, &QShortcut::activated, this, &QWidget::close);
}

QAction* addCopyAction(QWidget& view, const QString& text) {
    auto* action = new QAction(text, &view);
    action->setShortcut(QKeySequence::Copy);
    action->setShortcutContext(Qt::WidgetShortcut);
    view.addAction(action);
    view.setContextMenuPolicy(Qt::ActionsContextMenu);
    return action;
}

QPushButton* AnalysisWindow::newCloseButton() {
    auto* button = new QPushButton(tr("閉じる(&Q)"), this);
    connect(button, &QPushButton::clicked, this, &QWidget::close);
    return button;
}

void AnalysisWindow::fitHeightTo(QScrollArea& area) {
    QWidget* content = area.widget();
    if (content == nullptr || layout() == nullptr) return;
    // From size hints, not geometries: those of a window not yet shown are not laid out.
    const bool first = !isVisible();
    const QMargins margins = layout()->contentsMargins();
    // Shown, the content is as wide as the area, but never narrower than its minimum.
    const int contentWidth =
        first ? content->sizeHint().width() : std::max(area.viewport()->width(), content->minimumSizeHint().width());
    const int needed = content->hasHeightForWidth() ? content->heightForWidth(contentWidth) : content->sizeHint().height();
    const int chrome = layout()->sizeHint().height() - area.sizeHint().height();
    int wanted = needed + chrome;
    int wide = contentWidth + area.verticalScrollBar()->sizeHint().width() + margins.left() + margins.right();
    if (const QScreen* s = screen()) {
        const QRect available = s->availableGeometry();
        const QWidget* frameOf = first && parentWidget() != nullptr ? parentWidget()->window() : this;
        const int titleAndBorders = frameOf->frameGeometry().height() - frameOf->geometry().height();
        const int top = first ? available.top() : frameGeometry().top();
        wanted = std::min(wanted, available.bottom() + 1 - top - titleAndBorders);
        wide = std::min(wide, available.width() - (frameOf->frameGeometry().width() - frameOf->geometry().width()));
    }
    // At first as wide as the content with room for a scroll bar; then the user's width.
    if (first)
        resize(wide, wanted);
    else if (wanted > height())
        resize(width(), wanted);
    // The area fits its content to a new height only when the area itself is resized: in a
    // window the screen stops from growing, a content that grew would be squeezed instead of
    // scrolled.
    if (!first && needed > content->height()) {
        QEvent fit(QEvent::LayoutRequest);
        QCoreApplication::sendEvent(&area, &fit);
    }
}

void AnalysisWindow::closeEvent(QCloseEvent* event) {
    QWidget::closeEvent(event);
    if (event->isAccepted() && parentWidget() != nullptr) parentWidget()->window()->activateWindow();
}

QRect placementBeside(const QRect& owner, const QRect& keep, QSize frameSize, int shortest, const QRect& screen) {
    const int w = frameSize.width();
    const int h = frameSize.height();
    // Under the table, as tall as the screen leaves when the window may be that short.
    // Less some room for a frame edge that is not known before the window is shown.
    const int underTable = std::clamp(screen.bottom() - keep.bottom() - 8, std::min(shortest, h), h);
    // In order of preference; each is moved into the screen.
    const QPoint wanted[] = {
        {owner.right() + 1, owner.top()},     // beside, right
        {owner.left() - w, owner.top()},      // beside, left
        {owner.left(), owner.bottom() + 1},   // below
        {owner.left(), owner.top() - h},      // above
        {owner.right() + 1, keep.bottom() + 1},  // beside, below the table
        {owner.left() - w, keep.bottom() + 1},
        {screen.right() + 1 - w, keep.bottom() + 1},
        {owner.left() + 32, owner.top() + 32},  // cascaded
    };
    QRect best;
    std::tuple<long long, long long, int> bestScore{-1, 0, 0};
    int order = 0;
    for (const QPoint& want : wanted) {
        for (const int height : {h, underTable}) {
            QPoint p = want;
            p.setX(std::clamp(p.x(), screen.left(), std::max(screen.left(), screen.right() + 1 - w)));
            p.setY(std::clamp(p.y(), screen.top(), std::max(screen.top(), screen.bottom() + 1 - height)));
            const QRect r(p, QSize(w, height));
            // The table first, then the window, then the taller, then the order above.
            const std::tuple<long long, long long, int> score{overlap(r, keep), overlap(r, owner) + (h - height) * 4LL, order++};
            if (std::get<0>(bestScore) < 0 || score < bestScore) {
                bestScore = score;
                best = r;
            }
        }
    }
    return best;
}

void placeBeside(QWidget& window, const QWidget& owner, const QRect& keep) {
    const QScreen* screen = owner.screen();
    if (screen == nullptr) return;
    const QRect frame = owner.frameGeometry();
    // Before it is shown a window has no frame: take the owner's margins for it.
    const QMargins margins(owner.geometry().left() - frame.left(), owner.geometry().top() - frame.top(),
                           frame.right() - owner.geometry().right(), frame.bottom() - owner.geometry().bottom());
    const QSize size = window.size().grownBy(margins);
    // A window that scrolls is not made shorter than half its height: less shows too little.
    const int shortest = std::max(window.minimumSizeHint().height(), window.height() / 2) + margins.top() + margins.bottom();
    const QRect table(owner.mapToGlobal(keep.topLeft()), keep.size());
    const QRect at = placementBeside(frame, table, size, shortest, screen->availableGeometry());
    if (at.height() < size.height()) window.resize(window.width(), at.height() - margins.top() - margins.bottom());
    // The window manager puts the frame around the client area's corner, as for the owner.
    window.move(at.topLeft() + QPoint(margins.left(), margins.top()));
}

}  // namespace quovel
