#pragma once
// What the command responses need from the windowing system. The main window implements it
// over Qt; tests script it.

#include <string>
#include <string_view>

#include "display/client_surface.h"
#include "engine/simulation.h"

namespace quovel {

class Shell {
public:
    virtual ~Shell() = default;

    // The preconditions dialog showing texts. Returns 1 when OK was accepted; texts then hold
    // what the user entered. Any other result leaves texts alone.
    virtual int runConditionsDialog(Preconditions& texts) = 0;

    // The open (32512) or save (32513) dialog. Returns 1 with the chosen path in pathBuffer.
    virtual int runFileDialog(int templateNumber, std::string& pathBuffer) = 0;

    virtual int runAboutBox() = 0;

    // Texts are UTF-8; style as in platform/message_box.h. Returns the button chosen.
    virtual int showMessage(std::string_view text, std::string_view caption, unsigned style) = 0;

    virtual void setCaption(const std::string& caption) = 0;

    // The main window's client area, for painting at once.
    virtual ClientSurface& clientSurface() = 0;

    // Told after the results and the graph commands have painted, so that what the area
    // shows can be told to assistive technology.
    virtual void tableShown() {}
    virtual void graphShown() {}
};

}  // namespace quovel
