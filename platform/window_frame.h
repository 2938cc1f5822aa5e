// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main window's frame: no resize handles and no resizing by the user, yet maximise and
// restore, where the window system lets a program ask for that.

class QWidget;

namespace quovel {

// Call as the window is shown (from its show event), after Qt has written its own hints.
void askForFrameWithoutResizing(QWidget* window);

}  // namespace quovel
