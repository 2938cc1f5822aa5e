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

struct DirectoryListing {
    std::vector<std::string> files;        // ordinary files that match the pattern
    std::vector<std::string> directories;  // "[..]" (not at the root), then "[name]" for each
};

// Both lists sorted without regard to case. Names that begin with "." are hidden, files
// only unless the pattern begins with one too. No value when the directory cannot be read.
std::optional<DirectoryListing> listDirectory(const std::filesystem::path& directory, std::string_view pattern);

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

// `typed` is the name field's text in the file system's encoding; blanks around it do not
// count. Whether the chosen file exists is not asked.
NameAction interpretName(std::string_view typed, const std::filesystem::path& currentDirectory);

}  // namespace quovel
