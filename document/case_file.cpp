#include "document/case_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <memory>
#include <string_view>

#include "document/transitions.h"
#include "document/whole_file.h"

namespace quovel {

namespace {

constexpr bool isBlank(unsigned char b) { return b == 0 || b == ' ' || (b >= '\t' && b <= '\r'); }

// A path the system can take as it is: no zero byte inside, which would name another file.
bool usablePath(const std::string& path) {
    return !path.empty() && path.find('\0') == std::string::npos;
}

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// Regular files only: a directory is no case, and a FIFO or a device could block or never end.
// O_NONBLOCK keeps the open itself from waiting for a FIFO's writer.
File openRegularFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return nullptr;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return nullptr;
    }
    std::FILE* f = ::fdopen(fd, "rb");
    if (f == nullptr) ::close(fd);
    return File(f);
}

// The first bytes of up to five tokens: a field keeps at most 7, and one byte more tells
// whether the seventh opens a character that does not fit.
struct Tokens {
    std::array<std::array<char, kFieldBytes>, Preconditions::kFieldCount> head{};
    std::array<std::size_t, Preconditions::kFieldCount> length{};
    int count = 0;
};

// Reads until the fifth token has all the bytes it can keep, or to the end of the file.
// False on a read error.
bool readTokens(std::FILE* f, Tokens& tokens) {
    std::array<char, 16 * 1024> buffer;
    bool inToken = false;
    for (;;) {
        const std::size_t n = std::fread(buffer.data(), 1, buffer.size(), f);
        if (n == 0) break;
        for (std::size_t i = 0; i < n; ++i) {
            const auto b = static_cast<unsigned char>(buffer[i]);
            if (isBlank(b)) {
                if (inToken && ++tokens.count == Preconditions::kFieldCount) return true;
                inToken = false;
                continue;
            }
            inToken = true;
            std::size_t& length = tokens.length[tokens.count];
            if (length < kFieldBytes) {
                tokens.head[tokens.count][length++] = buffer[i];
            } else if (tokens.count == Preconditions::kFieldCount - 1) {
                tokens.count = Preconditions::kFieldCount;  // nothing after this matters
                return true;
            }
        }
    }
    if (std::ferror(f)) return false;
    if (inToken) ++tokens.count;
    return true;
}

// An existing target must be a regular file that this process may write and that is not
// read-only for everyone: saving by rename would otherwise replace it regardless, and root
// passes every permission check.
bool mayReplace(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return errno == ENOENT;
    if (!S_ISREG(st.st_mode)) return false;
    if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return false;
    return ::access(path.c_str(), W_OK) == 0;
}

std::string caseFileBytes(const Preconditions& texts) {
    std::string bytes;
    for (int i = 0; i < Preconditions::kFieldCount; ++i) {
        bytes += textOf(texts.field(i));
        bytes += '\n';
    }
    return bytes;
}

}  // namespace

CaseFileResult readCaseFile(CaseDocument& doc, const std::string& path) {
    if (!usablePath(path)) return CaseFileResult::Failed;
    const File file = openRegularFile(path);
    if (!file) return CaseFileResult::Failed;
    Tokens tokens;
    if (!readTokens(file.get(), tokens)) return CaseFileResult::Failed;

    for (int i = 0; i < tokens.count; ++i) {
        assignText(doc.preconditions.field(i), std::string_view(tokens.head[i].data(), tokens.length[i]));
    }
    openSucceeded(doc, path);
    return CaseFileResult::Succeeded;
}

CaseFileResult writeCaseFile(CaseDocument& doc, const std::string& path) {
    if (!usablePath(path) || !mayReplace(path)) return CaseFileResult::Failed;

    if (!writeWholeFile(path, caseFileBytes(doc.preconditions))) return CaseFileResult::Failed;

    saveSucceeded(doc, path);
    return CaseFileResult::Succeeded;
}

}  // namespace quovel
