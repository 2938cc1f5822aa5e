#pragma once
// Writing a file whole or not at all: a temporary file beside it, renamed over it only once
// every byte is on disk.

#include <string>
#include <string_view>

namespace quovel {

// False, with the old file untouched, when anything fails.
bool writeWholeFile(const std::string& path, std::string_view bytes);

}  // namespace quovel
