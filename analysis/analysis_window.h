// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What every analysis window does as a window: Escape closes it and hands the keyboard back to
// the main window, assistive technology hears it as a frame (not a filler), and it can fit its
// height to what it shows within the screen.

#include <QRect>
#include <QSize>
#include <QWidget>

class QAction;
class QPushButton;
class QScrollArea;

namespace quovel {

class AnalysisWindow : public QWidget {
    Q_OBJECT
public:
    explicit AnalysisWindow(QWidget* parent);

protected:
    // 閉じる(&Q): the same words and key in every analysis window.
    QPushButton* newCloseButton();
    // Grows (never shrinks) the window so that area shows all of its widget, as far as the
    // screen allows; beyond that area scrolls.
    void fitHeightTo(QScrollArea& area);

    void closeEvent(QCloseEvent* event) override;
};

// An item of text for view's context menu that Ctrl+C chooses while view has focus; connect its
// triggered signal to what copies.
QAction* addCopyAction(QWidget& view, const QString& text);

// Where a window of frameSize goes beside owner (frames, in screen coordinates): the place in
// screen that covers the least of keep (the main window's table), then of owner; beside it,
// else below or above, else cascaded from it. A window that may be as short as shortest (it
// scrolls) is made shorter to stay off keep. Returns the frame's place and size.
QRect placementBeside(const QRect& owner, const QRect& keep, QSize frameSize, int shortest, const QRect& screen);

// Moves window, not yet shown, to placementBeside owner, keeping clear of keep (in owner's
// coordinates).
void placeBeside(QWidget& window, const QWidget& owner, const QRect& keep);

}  // namespace quovel
