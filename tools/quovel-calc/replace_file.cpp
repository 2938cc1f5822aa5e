#include "tools/quovel-calc/replace_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "tools/quovel-calc/fd_streams.h"

namespace quovel {

namespace {

// Closes the descriptor and, unless released, removes the temporary file it was opened on.
class Temporary {
public:
    Temporary(int fd, std::string path) : fd_(fd), path_(std::move(path)) {}
    ~Temporary() {
        if (fd_ >= 0) ::close(fd_);
        if (!path_.empty()) ::unlink(path_.c_str());
    }
    Temporary(const Temporary&) = delete;
    Temporary& operator=(const Temporary&) = delete;

    int fd() const { return fd_; }
    const std::string& path() const { return path_; }
    int close() {
        const int result = ::close(fd_);
        fd_ = -1;
        return result == 0 ? 0 : errno;
    }
    void release() { path_.clear(); }

private:
    int fd_;
    std::string path_;
};

std::string directoryOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The file a symbolic link leads to, so that the link stays; the path itself otherwise.
std::string finalPath(const std::string& path) {
    char resolved[PATH_MAX];
    return ::realpath(path.c_str(), resolved) != nullptr ? std::string(resolved) : path;
}

int writeInPlace(const std::string& path, std::string_view bytes) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return errno;
    int error = writeAll(fd, bytes);
    if (::close(fd) != 0 && error == 0) error = errno;
    return error;
}

int syncDirectory(const std::string& directory) {
    const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return errno;
    const int error = ::fsync(fd) == 0 || errno == EINVAL ? 0 : errno;  // EINVAL: cannot be synced
    ::close(fd);
    return error;
}

mode_t newFileMode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

}  // namespace

int replaceFile(const std::string& path, std::string_view bytes) {
    if (path.empty()) return ENOENT;
    const std::string target = finalPath(path);
    struct stat st {};
    const bool exists = ::stat(target.c_str(), &st) == 0;
    if (exists && S_ISDIR(st.st_mode)) return EISDIR;
    if (exists && !S_ISREG(st.st_mode)) return writeInPlace(target, bytes);

    const std::string directory = directoryOf(target);
    std::string name = directory + "/.quovel-calc-XXXXXX";
    const int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) return errno;
    Temporary temporary(fd, name);
    const mode_t mode = exists ? st.st_mode & 07777 : newFileMode();
    if (::fchmod(fd, mode) != 0) return errno;
    if (const int error = writeAll(fd, bytes)) return error;
    if (::fsync(fd) != 0) return errno;
    if (const int error = temporary.close()) return error;
    if (::rename(temporary.path().c_str(), target.c_str()) != 0) return errno;
    temporary.release();
    return syncDirectory(directory);
}

}  // namespace quovel
