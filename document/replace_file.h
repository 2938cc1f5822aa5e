// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Replacing the whole content of a file so that nothing is lost on the way: a fault leaves the
// old content, and the file keeps its owner, group, mode, extended attributes (ACLs among
// them) and hard links.

#include <string>
#include <string_view>

namespace quovel {

// Puts bytes into the regular file at path (a native path; a symbolic link is followed), or
// creates it. An existing file that may not be written, or that is read-only for everyone, is
// refused, and so is anything but a regular file. True once the new content is on disk.
//
// The new content goes into a temporary file beside the target, which is synced and renamed
// over it, and then the directory is synced. Where a rename would lose something (the file has
// other hard links, or its owner, group or extended attributes cannot be given to a new file)
// or the directory takes no new file, the file is written in place instead, after a safe copy
// of its old content: in memory, to put back if a write fails, and in the temporary file where
// there is one, for a process killed part-way. Temporary files are hidden and named after the
// target; the next successful save of the same target removes those that no save is writing.
bool replaceFile(const std::string& path, std::string_view bytes);

}  // namespace quovel
