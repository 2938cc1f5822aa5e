// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/quovel-calc/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QBuffer>
#include <QByteArray>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "document/replace_file.h"
#include "tools/quovel-calc/exit_status.h"
#include "tools/quovel-calc/fd_streams.h"
#include "platform/printable_text.h"

namespace quovel {

namespace {

// 0, or the errno of what failed.
int writeBytes(const std::string& path, std::string_view bytes) {
    struct stat st {};
    const bool exists = ::stat(path.c_str(), &st) == 0;
    if (exists && S_ISDIR(st.st_mode)) return EISDIR;
    if (exists && !S_ISREG(st.st_mode)) {
        const int fd = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
        if (fd < 0) return errno;
        int error = writeAll(fd, bytes);
        if (::close(fd) != 0 && error == 0) error = errno;
        return error;
    }
    ReplaceOptions options;
    options.redrawable = true;  // drawn again at will
    return replaceFile(path, bytes, options).error;
}

}  // namespace

int writeOutputFile(std::string_view what, const std::string& path, QByteArrayView bytes) {
    if (const int error = writeBytes(path, std::string_view(bytes.data(), std::size_t(bytes.size())))) {
        std::fprintf(stderr, "quovel-calc: cannot write the %.*s to %s: %s\n", int(what.size()), what.data(),
                     printable(path).c_str(), std::strerror(error));
        return kExitFailed;
    }
    return kExitOk;
}

int drawOutputFile(std::string_view what, const std::string& path, const std::function<bool(QIODevice&)>& draw) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!draw(buffer)) {
        std::fprintf(stderr, "quovel-calc: cannot draw the %.*s\n", int(what.size()), what.data());
        return kExitFailed;
    }
    return writeOutputFile(what, path, bytes);
}

}  // namespace quovel
