#pragma once
// Everything the program knows about the open case.

#include <string>

#include "engine/simulation.h"

namespace quovel {

struct CaseDocument {
    std::string filePath;     // native path of the case file last read or written; any length
    bool untitled = true;     // no file yet: saving asks for a name
    bool modified = false;    // the preconditions dialog was confirmed since new, open or save
    bool noResults = true;    // until the first results command; the painters draw nothing
    ResultGrid grid{};        // read only while noResults is false
    Preconditions preconditions{};
};

}  // namespace quovel
