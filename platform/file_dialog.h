// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The open and save dialogs on templates 32512 and 32513: the name field takes a file name,
// a pattern ("*" and "?") that re-filters the lists, or a directory to move to.

#include <string>

class QWidget;

namespace quovel {

// The old interface's 1, 2 and -1.
enum class FileDialogResult { Chosen = 1, Cancelled = 2, NoSuchTemplate = -1 };

// Runs the dialog modally. `pathBuffer` gives the first pattern. Chosen leaves the chosen
// file's absolute path in `pathBuffer` (the file system's bytes, case kept, no extension
// added, existence not tested); Cancelled leaves the buffer untouched. A directory the user
// moved to stays the current one either way.
FileDialogResult runFileDialog(QWidget* parent, int templateNumber, std::string& pathBuffer);

}  // namespace quovel
