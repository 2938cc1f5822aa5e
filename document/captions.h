// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The two window captions that name the case. Texts are UTF-8; a path is a native path
// (its bytes as the system gives them, UTF-8 here).

#include <string>
#include <string_view>

namespace quovel {

// The last component of a path, split at its last "." into name and extension (the extension
// keeps its "." and is empty when there is none).
struct FileNameParts {
    std::string_view name;
    std::string_view extension;
};
FileNameParts splitFileName(std::string_view path);

// The fixed words of the captions; the defaults are the program's own, a translation passes
// its own.
struct CaptionWords {
    std::string prefix = "居住用譲渡税額: ";
    std::string untitled = "[無題]";
};

// «居住用譲渡税額: [無題]»
std::string untitledCaption(const CaptionWords& words = {});

// «居住用譲渡税額: » followed by the name and the extension of path.
std::string fileCaption(std::string_view path, const CaptionWords& words = {});

}  // namespace quovel
