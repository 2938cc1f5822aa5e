// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// quovel's command line, read before any window or display exists: its own options, the case
// file to open, and Qt's own options, which Qt takes from the same arguments later.

#include <optional>
#include <string>
#include <variant>

#include "display/labels.h"

namespace quovel {

struct StartRequest {
    std::optional<Language> language;     // --lang; none: the session's
    std::optional<std::string> caseFile;  // as given, byte for byte
    bool platformNamed = false;           // -platform or -display: Qt is told where to show
};

// A request to start the window, or the exit status when there is nothing to start: 0 after
// --help or --version (1 when the standard output cannot take them), 2 after a usage error,
// which is reported on the standard error.
std::variant<StartRequest, int> readCommandLine(int argc, char** argv);

}  // namespace quovel
