#include "document/case_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <memory>
#include <string_view>

#include <QtCore/QFile>
#include <QtCore/QSaveFile>

#include "document/transitions.h"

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

int readCaseFile(CaseDocument& doc, const std::string& path) {
    if (!usablePath(path)) return 0;
    const File file = openRegularFile(path);
    if (!file) return 0;
    Tokens tokens;
    if (!readTokens(file.get(), tokens)) return 0;
    FoundDetails found = findDetails(file.get());

    for (int i = 0; i < std::min(tokens.count, found.textTokens); ++i) {
        assignText(doc.preconditions.field(i), std::string_view(tokens.head[i].data(), tokens.length[i]));
    }
    doc.details = std::move(found.details);
    doc.detailsIgnored = found.damaged;
    openSucceeded(doc, path);
    return 1;
}

int writeCaseFile(CaseDocument& doc, const std::string& path) {
    if (!usablePath(path) || !mayReplace(path)) return 0;

    // A name that does not survive the trip through QString would save to another file.
    const QByteArray nativePath(path.data(), static_cast<qsizetype>(path.size()));
    const QString name = QFile::decodeName(nativePath);
    if (QFile::encodeName(name) != nativePath) return 0;

    const std::string bytes = caseFileBytes(doc.preconditions) + detailsLine(doc.details);
    QSaveFile file(name);
    if (!file.open(QIODevice::WriteOnly)) return 0;
    // commit() renames even after a failed flush (QTBUG-75077), so every step is checked here
    // first; a cancelled file is discarded with the temporary copy, the old file untouched.
    const auto size = static_cast<qint64>(bytes.size());
    if (file.write(bytes.data(), size) != size || !file.flush() || ::fsync(file.handle()) != 0) {
        file.cancelWriting();
        return 0;
    }
    if (!file.commit()) return 0;

    saveSucceeded(doc, path);
    return 1;
}

}  // namespace quovel
