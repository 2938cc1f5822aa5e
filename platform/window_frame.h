#pragma once
// The main window's frame: no resize handles and no resizing by the user, yet maximise and
// restore, where the window system lets a program ask for that.

class QWidget;

namespace quovel {

// Call once the window has its native handle (after winId()), before it is shown.
void askForFrameWithoutResizing(QWidget* window);

}  // namespace quovel
