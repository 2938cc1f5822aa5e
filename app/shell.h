// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the command responses need from the windowing system. The main window implements it
// over Qt; tests script it.

#include <string>
#include <string_view>

#include "display/client_surface.h"
#include "engine/simulation.h"
#include "platform/dialog_result.h"
#include "platform/file_dialog.h"
#include "platform/message_box.h"

namespace quovel {

class Shell {
public:
    virtual ~Shell() = default;

    // The preconditions dialog showing texts. On Ok texts hold what the user entered; any
    // other result leaves them alone.
    virtual DialogResult runConditionsDialog(Preconditions& texts) = 0;

    // The open (32512) or save (32513) dialog. Chosen leaves the chosen path in pathBuffer.
    virtual FileDialogResult runFileDialog(int templateNumber, std::string& pathBuffer) = 0;

    virtual DialogResult runAboutBox() = 0;

    // Texts are UTF-8. Returns the button chosen.
    virtual MessageAnswer showMessage(std::string_view text, std::string_view caption, MessageStyle style) = 0;

    virtual void setCaption(const std::string& caption) = 0;

    // The case's texts, file or modified flag have just changed.
    virtual void caseChanged() {}

    // The main window's client area, for painting at once.
    virtual ClientSurface& clientSurface() = 0;

    // Told after the results and the graph commands have painted, so that what the area
    // shows can be told to assistive technology.
    virtual void tableShown() {}
    virtual void graphShown() {}
};

}  // namespace quovel
