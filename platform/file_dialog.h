#pragma once
// The open and save dialogs on templates 32512 and 32513: the name field takes a file name,
// a pattern ("*" and "?") that re-filters the lists, or a directory to move to.

#include <string>

class QWidget;

namespace quovel {

// Runs the dialog modally. `pathBuffer` gives the first pattern. Returns 1 with the chosen
// file's absolute path in `pathBuffer` (the file system's bytes, case kept, no extension
// added, existence not tested); 2 when cancelled, the buffer untouched; -1 for a template
// number that is neither. A directory the user moved to stays the current one either way.
int runFileDialog(QWidget* parent, int templateNumber, std::string& pathBuffer);

}  // namespace quovel
