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
    const auto byLetter = [](char x, char y) {
        return static_cast<unsigned char>(asciiLower(x)) < static_cast<unsigned char>(asciiLower(y));
    };
    if (std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), byLetter)) return true;
    if (std::lexicographical_compare(b.begin(), b.end(), a.begin(), a.end(), byLetter)) return false;
    return a < b;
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

}  // namespace

bool hasWildcard(std::string_view name) { return name.find_first_of("*?") != kNone; }

bool matchesPattern(std::string_view pattern, std::string_view name) {
    if (wildcardMatch(pattern, name)) return true;
    return pattern.ends_with(".*") && wildcardMatch(pattern.substr(0, pattern.size() - 2), name);
}

std::optional<DirectoryListing> listDirectory(const fs::path& directory, std::string_view pattern) {
    std::error_code ec;
    fs::directory_iterator entry(directory, ec);
    if (ec) return std::nullopt;

    DirectoryListing listing;
    const bool hiddenFilesAsked = pattern.starts_with('.');
    for (; entry != fs::directory_iterator(); entry.increment(ec)) {
        const std::string name = entry->path().filename().string();
        const bool hidden = name.starts_with('.');
        std::error_code statError;  // a dangling link is neither, and is left out
        if (entry->is_directory(statError)) {
            if (!hidden) listing.directories.push_back("[" + name + "]");
        } else if (entry->is_regular_file(statError)) {
            if ((!hidden || hiddenFilesAsked) && matchesPattern(pattern, name)) listing.files.push_back(name);
        }
    }
    if (ec) return std::nullopt;

    std::sort(listing.files.begin(), listing.files.end(), lessIgnoringCase);
    std::sort(listing.directories.begin(), listing.directories.end(), lessIgnoringCase);
    if (!directory.lexically_normal().relative_path().empty()) listing.directories.insert(listing.directories.begin(), "[..]");
    return listing;
}

NameAction interpretName(std::string_view typed, const fs::path& currentDirectory) {
    const std::string_view name = trimBlanks(typed);
    if (name.empty() || name.find('\0') != kNone) return malformed();

    // An entry of the directory list, as a click put it into the name field.
    if (name.size() > 2 && name.front() == '[' && name.back() == ']') {
        const fs::path inner = currentDirectory / name.substr(1, name.size() - 2);
        if (isListableDirectory(inner)) return moveTo(inner);
    }

    const fs::path typedPath(name);
    const fs::path full = currentDirectory / typedPath;  // an absolute name replaces the directory
    if (!full.is_absolute() || exceedsSystemLimits(full)) return malformed();

    const std::string last = typedPath.filename().string();  // empty after a trailing "/"
    if (hasWildcard(last)) {
        if (hasWildcard(typedPath.parent_path().native())) return malformed();
        fs::path directory = full.parent_path();
        if (!listDirectory(directory, last)) return malformed();
        return {NameAction::Kind::Filter, std::move(directory), last, {}};
    }
    if (hasWildcard(name)) return malformed();

    std::error_code ec;
    if (fs::is_directory(full, ec)) return isListableDirectory(full) ? moveTo(full) : malformed();
    if (last.empty() || last == "." || last == "..") return malformed();  // a directory that is not there
    return {NameAction::Kind::Choose, {}, {}, full.lexically_normal()};
}

}  // namespace quovel
