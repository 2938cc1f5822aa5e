// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/replace_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <random>
#include <vector>

#include "document/unique_fd.h"

namespace quovel {

namespace {

// Temporary files are "." + the target's name cut to kNameCut bytes + "~" + a hash of the whole
// name + ".quovel-" + kSuffixLength random letters: recognisable, and always within NAME_MAX.
constexpr std::size_t kNameCut = 32;
constexpr std::size_t kSuffixLength = 6;

// An old file larger than this is no case this program wrote; it is not copied into memory.
constexpr off_t kMaxSafeCopy = 1 << 20;

bool writeAll(int fd, std::string_view bytes) {
    for (std::size_t done = 0; done < bytes.size();) {
        const ssize_t n = ::pwrite(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

bool readAll(int fd, std::string& bytes) {
    for (std::size_t done = 0; done < bytes.size();) {
        const ssize_t n = ::pread(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

std::string directoryOf(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string nameOf(const std::string& path) { return path.substr(path.rfind('/') + 1); }

// The file a path names, through symbolic links, also to a target that does not exist yet (the
// save creates it there). Empty when the links go round.
std::string followLinks(std::string path) {
    for (int depth = 0; depth < 40; ++depth) {
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
        std::string link(static_cast<std::size_t>(st.st_size) + 1, '\0');
        const ssize_t n = ::readlink(path.c_str(), link.data(), link.size());
        if (n <= 0 || static_cast<std::size_t>(n) == link.size()) return {};
        link.resize(static_cast<std::size_t>(n));
        path = link.front() == '/' ? link : directoryOf(path) + "/" + link;
    }
    return {};
}

// An existing target must be a regular file that this process may write and that is not
// read-only for everyone: a rename would otherwise replace it regardless, and root passes
// every permission check.
bool mayReplace(const std::string& path, const struct stat& st) {
    if (!S_ISREG(st.st_mode)) return false;
    if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return false;
    return ::access(path.c_str(), W_OK) == 0;
}

std::string temporaryStem(const std::string& name) {
    std::size_t cut = std::min(name.size(), kNameCut);
    while (cut > 0 && cut < name.size() && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) --cut;
    std::uint32_t hash = 2166136261u;  // FNV-1a
    for (const char c : name) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    char hex[9];
    std::snprintf(hex, sizeof hex, "%08x", static_cast<unsigned>(hash));
    return "." + name.substr(0, cut) + "~" + hex + ".quovel-";
}

// A temporary file beside the target, locked while this save writes it (so that another save's
// clean-up leaves it alone) and removed with this object unless it was renamed.
struct Temporary {
    UniqueFd fd;
    std::string path;

    Temporary() = default;
    Temporary(const Temporary&) = delete;
    Temporary& operator=(const Temporary&) = delete;
    ~Temporary() {
        if (!path.empty()) ::unlink(path.c_str());
    }
};

// 0, or the errno that tells why the directory takes no new file.
int createTemporary(Temporary& temp, const std::string& dir, const std::string& stem, mode_t mode) {
    static constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device random;
    std::uniform_int_distribution<std::size_t> pick(0, sizeof kLetters - 2);
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string path = dir + "/" + stem;
        for (std::size_t i = 0; i < kSuffixLength; ++i) path += kLetters[pick(random)];
        const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd < 0) {
            if (errno != EEXIST) return errno;
            continue;
        }
        temp.fd = UniqueFd(fd);
        temp.path = std::move(path);
        struct stat st {};
        if (::flock(fd, LOCK_EX) != 0 || ::fstat(fd, &st) != 0) return errno;
        if (st.st_nlink > 0) return 0;
        temp.path.clear();  // another save's clean-up removed it before this lock: take a new name
    }
    return EEXIST;
}

using Names = std::vector<std::string>;

// The names in a zero-separated extended attribute list, as list(buffer, size) gives it.
// Nothing when the file system has no extended attributes; nullopt when they cannot be read.
template <class List>
std::optional<Names> attributeNames(List list) {
    const ssize_t size = list(nullptr, 0);
    if (size < 0) return errno == ENOTSUP ? std::optional<Names>(Names{}) : std::nullopt;
    std::string buffer(static_cast<std::size_t>(size), '\0');
    const ssize_t got = list(buffer.data(), buffer.size());
    if (got < 0) return std::nullopt;
    Names names;
    for (std::size_t at = 0; at < static_cast<std::size_t>(got); at += names.back().size() + 1) {
        names.emplace_back(buffer.c_str() + at);
    }
    return names;
}

// The temporary gets exactly the target's extended attributes (ACLs are among them): each of
// the target's copied, and any it inherited from the directory that the target lacks removed.
bool copyExtendedAttributes(const std::string& from, int to) {
    const auto wanted = attributeNames([&](char* b, std::size_t n) { return ::listxattr(from.c_str(), b, n); });
    const auto present = attributeNames([&](char* b, std::size_t n) { return ::flistxattr(to, b, n); });
    if (!wanted || !present) return false;
    for (const std::string& name : *present) {
        if (std::find(wanted->begin(), wanted->end(), name) == wanted->end() && ::fremovexattr(to, name.c_str()) != 0) {
            return false;
        }
    }
    for (const std::string& name : *wanted) {
        const ssize_t size = ::getxattr(from.c_str(), name.c_str(), nullptr, 0);
        if (size < 0) return false;
        std::string value(static_cast<std::size_t>(size), '\0');
        const ssize_t got = ::getxattr(from.c_str(), name.c_str(), value.data(), value.size());
        if (got < 0 || ::fsetxattr(to, name.c_str(), value.data(), static_cast<std::size_t>(got), 0) != 0) {
            return false;
        }
    }
    return true;
}

// Gives the temporary all that a rename would otherwise take from the file: owner and group,
// extended attributes, then the mode (last, as setting an ACL changes it). False when any of
// it cannot be given, or the file has other links, which a rename would part from it.
bool takeOver(const std::string& target, const struct stat& st, int fd) {
    if (st.st_nlink > 1) return false;
    struct stat mine {};
    if (::fstat(fd, &mine) != 0) return false;
    if ((mine.st_uid != st.st_uid || mine.st_gid != st.st_gid) && ::fchown(fd, st.st_uid, st.st_gid) != 0) {
        return false;
    }
    return copyExtendedAttributes(target, fd) && ::fchmod(fd, st.st_mode & 07777) == 0;
}

// After a rename, so that a power cut cannot bring the old file back. A directory that may
// not be read cannot be opened to be synced; the rename then is all there is.
bool syncDirectory(const std::string& dir) {
    const UniqueFd fd(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!fd) return errno == EACCES;
    return ::fsync(fd.get()) == 0 || errno == EINVAL;
}

// Closed only once renamed: until then its lock keeps other saves' clean-up away from it.
bool writeAndRename(Temporary& temp, const std::string& target, const std::string& dir, std::string_view bytes) {
    if (!writeAll(temp.fd.get(), bytes) || ::fsync(temp.fd.get()) != 0) return false;
    if (::rename(temp.path.c_str(), target.c_str()) != 0) return false;
    temp.path.clear();
    return temp.fd.close() && syncDirectory(dir);
}

// Writes over the file itself, which keeps its inode and all that hangs on it. The old content
// is copied first, into memory and into the temporary if there is one; a failed write puts it
// back, and a process killed part-way leaves it in the temporary.
bool writeInPlace(const std::string& target, std::string_view bytes, Temporary* copy) {
    const UniqueFd fd(::open(target.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat st {};
    if (!fd || ::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > kMaxSafeCopy) return false;
    std::string old(static_cast<std::size_t>(st.st_size), '\0');
    if (!readAll(fd.get(), old)) return false;
    if (copy != nullptr && (!writeAll(copy->fd.get(), old) || ::fsync(copy->fd.get()) != 0)) return false;

    const auto size = static_cast<off_t>(bytes.size());
    if (writeAll(fd.get(), bytes) && ::ftruncate(fd.get(), size) == 0 && ::fsync(fd.get()) == 0) return true;
    // As much of the old content back as the system lets us write.
    if (writeAll(fd.get(), old)) {
        (void)::ftruncate(fd.get(), static_cast<off_t>(old.size()));
        (void)::fsync(fd.get());
    }
    return false;
}

struct DirCloser {
    void operator()(DIR* d) const { ::closedir(d); }
};

// Removes the temporaries that earlier saves of this target left behind, unless a save still
// holds one; files of any other name are not ours to touch.
void removeStaleTemporaries(const std::string& dir, const std::string& stem) {
    std::vector<std::string> stale;
    {
        const std::unique_ptr<DIR, DirCloser> listing(::opendir(dir.c_str()));
        if (!listing) return;
        while (const dirent* entry = ::readdir(listing.get())) {
            const std::string_view name = entry->d_name;
            if (name.size() == stem.size() + kSuffixLength && name.starts_with(stem)) stale.emplace_back(name);
        }
    }
    for (const std::string& name : stale) {
        const std::string path = dir + "/" + name;
        const UniqueFd fd(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        struct stat st {};
        if (fd && ::fstat(fd.get(), &st) == 0 && S_ISREG(st.st_mode) && ::flock(fd.get(), LOCK_EX | LOCK_NB) == 0) {
            ::unlink(path.c_str());
        }
    }
}

}  // namespace

bool replaceFile(const std::string& path, std::string_view bytes) {
    if (path.empty() || path.find('\0') != std::string::npos) return false;
    const std::string target = followLinks(path);
    const std::string name = nameOf(target);
    if (name.empty()) return false;
    struct stat st {};
    const bool exists = ::stat(target.c_str(), &st) == 0;
    if (!exists && errno != ENOENT) return false;
    if (exists && !mayReplace(target, st)) return false;

    const std::string dir = directoryOf(target);
    const std::string stem = temporaryStem(name);
    Temporary temp;
    bool saved = false;
    if (const int error = createTemporary(temp, dir, stem, exists ? 0600 : 0666); error != 0) {
        // A directory that takes no new file may still hold a file that we may write.
        if (!exists || (error != EACCES && error != EPERM)) return false;
        saved = writeInPlace(target, bytes, nullptr);
    } else if (!exists || takeOver(target, st, temp.fd.get())) {
        saved = writeAndRename(temp, target, dir, bytes);
    } else {
        saved = writeInPlace(target, bytes, &temp);
    }
    if (saved) removeStaleTemporaries(dir, stem);
    return saved;
}

}  // namespace quovel
