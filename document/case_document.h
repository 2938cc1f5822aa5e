// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Everything the program knows about the open case.

#include <string>

#include "document/case_details.h"
#include "engine/simulation.h"

namespace quovel {

struct CaseDocument {
    std::string filePath;     // native path of the case file last read or written; any length
    bool untitled = true;     // no file yet: saving asks for a name
    bool modified = false;    // the texts or details were changed since new, open or save
    bool noResults = true;    // until the first results command; the painters draw nothing
    ResultGrid grid{};        // read only while noResults is false
    Preconditions preconditions{};
    CaseDetails details{};       // dates and building; saved after the texts only when there are any
    bool detailsIgnored = false; // the last open found a details line it could not read
    // That line as it was, saved back in its place until a detail is edited; details then empty.
    std::string unreadDetails;
};

}  // namespace quovel
