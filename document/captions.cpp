// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/captions.h"

namespace quovel {

FileNameParts splitFileName(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    const std::string_view component = slash == std::string_view::npos ? path : path.substr(slash + 1);
    const std::size_t dot = component.rfind('.');
    if (dot == std::string_view::npos) return {component, {}};
    return {component.substr(0, dot), component.substr(dot)};
}

std::string untitledCaption(const CaptionWords& words) {
    std::string caption = words.prefix;
    caption += words.untitled;
    return caption;
}

std::string fileCaption(std::string_view path, const CaptionWords& words) {
    const FileNameParts parts = splitFileName(path);
    std::string caption = words.prefix;
    caption += parts.name;
    caption += parts.extension;
    return caption;
}

}  // namespace quovel
