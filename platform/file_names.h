// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the file dialog lists, and what a name typed into its name field means. Plain
// std::filesystem, so that the rules can be tried without a window.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quovel {

// "*" stands for any run of characters, "?" for one; letters match without regard to case.
// A trailing ".*" also matches a name without an extension, so "*.*" matches every name.
bool matchesPattern(std::string_view pattern, std::string_view name);
bool hasWildcard(std::string_view name);

// A directory as read once: the names of its ordinary files and of its subdirectories (the
// file system's bytes), each sorted without regard to case. `directories` begins with ".."
// (not at the root) and leaves out the other names that begin with ".".
struct DirectoryContents {
    std::vector<std::string> files;
    std::vector<std::string> directories;
};

// No value when the directory cannot be read.
std::optional<DirectoryContents> readDirectory(const std::filesystem::path& directory);

// Whether the file list shows `name` for `pattern`: names that begin with "." only when the
// pattern begins with one too.
bool listsFile(std::string_view pattern, std::string_view name);

struct NameAction {
    enum class Kind {
        Malformed,  // beep and stay
        Filter,     // list `directory` with `pattern`
        Move,       // go to `directory`, keep the pattern
        Choose,     // end the dialog with `file`
    };
    Kind kind = Kind::Malformed;
    std::filesystem::path directory;
    std::string pattern;
    std::filesystem::path file;  // absolute, "." and ".." taken out
};

// The caller's first pattern, always a pattern even where a file has that name: Filter, or
// Malformed when it is none or its directory cannot be listed.
NameAction interpretPattern(std::string_view typed, const std::filesystem::path& currentDirectory);

// A name taken from one of the lists as it stands, never as a pattern: a file is chosen, a
// directory moved to when it can be listed (".." its parent).
NameAction interpretEntry(std::string_view name, bool isDirectory, const std::filesystem::path& currentDirectory);

// `typed` is the name field's text in the file system's encoding; blanks around it do not
// count. A name that is an existing file is chosen even with "*" or "?" in it; otherwise
// whether the chosen file exists is not asked.
NameAction interpretName(std::string_view typed, const std::filesystem::path& currentDirectory);

}  // namespace quovel
