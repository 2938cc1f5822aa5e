#pragma once
// Writing a whole file so that it is either all there or not changed at all.

#include <string>
#include <string_view>

namespace quovel {

// A regular file (or a name that does not exist yet) gets the bytes through a temporary file
// beside it, ".quovel-calc-XXXXXX", renamed over it once every byte is written and synced: a
// full disk leaves the old file as it was and no temporary behind. An existing file keeps
// its permission bits; a symbolic link keeps pointing at it. What is not a regular file (a
// pipe, /dev/stdout, a device) is written in place, every write checked. Returns 0, or the
// errno of the step that failed.
int replaceFile(const std::string& path, std::string_view bytes);

}  // namespace quovel
