#include "document/captions.h"

namespace quovel {

namespace {

constexpr std::string_view kCaptionPrefix = "居住用譲渡税額: ";
constexpr std::string_view kUntitled = "[無題]";

}  // namespace

FileNameParts splitFileName(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    const std::string_view component = slash == std::string_view::npos ? path : path.substr(slash + 1);
    const std::size_t dot = component.rfind('.');
    if (dot == std::string_view::npos) return {component, {}};
    return {component.substr(0, dot), component.substr(dot)};
}

std::string untitledCaption() {
    std::string caption(kCaptionPrefix);
    caption += kUntitled;
    return caption;
}

std::string fileCaption(std::string_view path) {
    const FileNameParts parts = splitFileName(path);
    std::string caption(kCaptionPrefix);
    caption += parts.name;
    caption += parts.extension;
    return caption;
}

}  // namespace quovel
