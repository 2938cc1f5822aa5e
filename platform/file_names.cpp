// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/file_names.h"

#include <algorithm>
#include <climits>

namespace fs = std::filesystem;

namespace quovel {

namespace {

constexpr std::size_t kNone = std::string_view::npos;

char asciiLower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

// "?" stands for one character, not one byte of it.
std::size_t nextCharacter(std::string_view s, std::size_t i) {
    ++i;
    while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
    return i;
}

bool wildcardMatch(std::string_view pattern, std::string_view name) {
    std::size_t p = 0, n = 0;
    std::size_t afterStar = kNone, starTakes = 0;  // where to resume when a "*" must take more
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            afterStar = ++p;
            starTakes = n;
        } else if (p < pattern.size() && pattern[p] == '?') {
            ++p;
            n = nextCharacter(name, n);
        } else if (p < pattern.size() && asciiLower(pattern[p]) == asciiLower(name[n])) {
            ++p;
            ++n;
        } else if (afterStar != kNone) {
            p = afterStar;
            n = starTakes = nextCharacter(name, starTakes);
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
}

// Bytes compared unsigned, so that names in other scripts come after the Latin ones.
bool lessIgnoringCase(const std::string& a, const std::string& b) {
    const std::size_t common = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < common; ++i) {
        const auto x = static_cast<unsigned char>(asciiLower(a[i]));
        const auto y = static_cast<unsigned char>(asciiLower(b[i]));
        if (x != y) return x < y;
    }
    return a.size() != b.size() ? a.size() < b.size() : a < b;
}

std::string_view trimBlanks(std::string_view s) {
    constexpr std::string_view kIdeographicSpace = "\xE3\x80\x80";
    for (;;) {
        if (s.starts_with(' ') || s.starts_with('\t')) s.remove_prefix(1);
        else if (s.starts_with(kIdeographicSpace)) s.remove_prefix(kIdeographicSpace.size());
        else if (s.ends_with(' ') || s.ends_with('\t')) s.remove_suffix(1);
        else if (s.ends_with(kIdeographicSpace)) s.remove_suffix(kIdeographicSpace.size());
        else return s;
    }
}

bool isListableDirectory(const fs::path& path) {
    std::error_code ec;
    fs::directory_iterator probe(path, ec);
    return !ec;
}

bool exceedsSystemLimits(const fs::path& path) {
    if (path.native().size() >= PATH_MAX) return true;  // PATH_MAX counts the terminating zero
    return std::any_of(path.begin(), path.end(), [](const fs::path& part) { return part.native().size() > NAME_MAX; });
}

NameAction malformed() { return {}; }
NameAction moveTo(fs::path directory) { return {NameAction::Kind::Move, std::move(directory), {}, {}}; }
NameAction enter(fs::path directory) { return isListableDirectory(directory) ? moveTo(std::move(directory)) : malformed(); }

// "*.kjy" or "sub/*.kjy": a pattern in the last part only, in a directory that can be listed.
NameAction asPattern(std::string_view name, const fs::path& currentDirectory) {
    const fs::path typedPath(name);
    const fs::path full = currentDirectory / typedPath;
    const std::string last = typedPath.filename().native();
    if (!hasWildcard(last) || hasWildcard(typedPath.parent_path().native())) return malformed();
    if (!full.is_absolute() || exceedsSystemLimits(full)) return malformed();
    fs::path directory = full.parent_path();
    if (!isListableDirectory(directory)) return malformed();
    return {NameAction::Kind::Filter, std::move(directory), last, {}};
}

}  // namespace

bool hasWildcard(std::string_view name) { return name.find_first_of("*?") != kNone; }

bool matchesPattern(std::string_view pattern, std::string_view name) {
    if (wildcardMatch(pattern, name)) return true;
    return pattern.ends_with(".*") && wildcardMatch(pattern.substr(0, pattern.size() - 2), name);
}

std::optional<DirectoryContents> readDirectory(const fs::path& directory) {
    std::error_code ec;
    fs::directory_iterator entry(directory, ec);
    if (ec) return std::nullopt;

    DirectoryContents contents;
    for (; entry != fs::directory_iterator(); entry.increment(ec)) {
        std::string name = entry->path().filename().native();
        std::error_code statError;  // a dangling link is neither, and is left out
        if (entry->is_directory(statError)) {
            if (!name.starts_with('.')) contents.directories.push_back(std::move(name));
        } else if (entry->is_regular_file(statError)) {
            contents.files.push_back(std::move(name));
        }
    }
    if (ec) return std::nullopt;

    std::sort(contents.files.begin(), contents.files.end(), lessIgnoringCase);
    std::sort(contents.directories.begin(), contents.directories.end(), lessIgnoringCase);
    if (!directory.lexically_normal().relative_path().empty()) contents.directories.insert(contents.directories.begin(), "..");
    return contents;
}

bool listsFile(std::string_view pattern, std::string_view name) {
    if (name.starts_with('.') && !pattern.starts_with('.')) return false;
    return matchesPattern(pattern, name);
}

NameAction interpretPattern(std::string_view typed, const fs::path& currentDirectory) {
    const std::string_view name = trimBlanks(typed);
    if (name.find('\0') != kNone) return malformed();
    return asPattern(name, currentDirectory);
}

NameAction interpretEntry(std::string_view name, bool isDirectory, const fs::path& currentDirectory) {
    if (name.empty() || !currentDirectory.is_absolute()) return malformed();
    fs::path entry = currentDirectory / name;
    if (!isDirectory) return {NameAction::Kind::Choose, {}, {}, std::move(entry)};
    return enter(std::move(entry));
}

NameAction interpretName(std::string_view typed, const fs::path& currentDirectory) {
    const std::string_view name = trimBlanks(typed);
    if (name.empty() || name.find('\0') != kNone) return malformed();

    // A directory list entry written out: "[sub]" is the directory "sub", refused when it cannot
    // be listed rather than taken for a file of that name.
    std::error_code ec;
    if (name.size() > 2 && name.front() == '[' && name.back() == ']') {
        fs::path inner = currentDirectory / name.substr(1, name.size() - 2);
        if (fs::is_directory(inner, ec)) return enter(std::move(inner));
    }

    const fs::path typedPath(name);
    const fs::path full = currentDirectory / typedPath;  // an absolute name replaces the directory
    if (!full.is_absolute() || exceedsSystemLimits(full)) return malformed();

    const std::string last = typedPath.filename().native();  // empty after a trailing "/"
    const fs::file_status status = fs::status(full, ec);
    if (fs::is_directory(status)) return enter(full);
    if (fs::exists(status)) return {NameAction::Kind::Choose, {}, {}, full.lexically_normal()};  // a file, wildcards or not

    if (hasWildcard(name)) return asPattern(name, currentDirectory);
    if (last.empty() || last == "." || last == "..") return malformed();  // a directory that is not there
    return {NameAction::Kind::Choose, {}, {}, full.lexically_normal()};
}

}  // namespace quovel
