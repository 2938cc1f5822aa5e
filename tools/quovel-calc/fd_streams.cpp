// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/quovel-calc/fd_streams.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace quovel {

namespace {

constexpr std::size_t kChunkBytes = 64 * 1024;

// A descriptor may be non-blocking (a terminal or pipe shared with a program that made it so):
// "try again" then means wait, not fail.
bool mustWait(int error) { return error == EAGAIN || error == EWOULDBLOCK; }

void waitFor(int fd, short events) {
    pollfd p{fd, events, 0};
    while (::poll(&p, 1, -1) < 0 && errno == EINTR) {
    }
}

}  // namespace

int writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n >= 0) {
            bytes.remove_prefix(static_cast<std::size_t>(n));
        } else if (mustWait(errno)) {
            waitFor(fd, POLLOUT);
        } else if (errno != EINTR) {
            return errno;
        }
    }
    return 0;
}

void FdWriter::flushIfFull() {
    if (buffer_.size() >= kChunkBytes) flush();
}

bool FdWriter::flush() {
    if (error_ == 0) error_ = writeAll(fd_, buffer_);
    buffer_.clear();  // after a failure the rest is dropped: nothing further can be written
    return error_ == 0;
}

LineReader::LineReader(int fd, std::size_t maxLineBytes, std::function<void()> beforeWait)
    : fd_(fd), maxLine_(maxLineBytes), beforeWait_(std::move(beforeWait)),
      buffer_(kChunkBytes + maxLineBytes + 1) {}

bool LineReader::fill() {
    if (atEnd_) return false;
    if (beforeWait_) beforeWait_();
    for (;;) {
        const ssize_t n = ::read(fd_, buffer_.data() + end_, buffer_.size() - end_);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && mustWait(errno)) {
            waitFor(fd_, POLLIN);
            continue;
        }
        if (n < 0) error_ = errno;
        if (n <= 0) {
            atEnd_ = true;
            return false;
        }
        end_ += static_cast<std::size_t>(n);
        return true;
    }
}

LineReader::Status LineReader::next(std::string_view& line) {
    for (;;) {
        char* const start = buffer_.data() + begin_;
        const std::size_t available = end_ - begin_;
        if (const void* found = std::memchr(start, '\n', available)) {
            const std::size_t length = static_cast<std::size_t>(static_cast<const char*>(found) - start);
            begin_ += length + 1;
            if (skipping_ || length > maxLine_) {
                skipping_ = false;
                return Status::TooLong;
            }
            line = {start, length};
            return Status::Line;
        }
        // No line feed in what is held: keep at most one line's worth, then read on.
        if (skipping_ || available > maxLine_) {
            skipping_ = true;
            begin_ = end_ = 0;
        } else {
            std::memmove(buffer_.data(), start, available);
            begin_ = 0;
            end_ = available;
        }
        if (!fill()) {
            if (skipping_) {
                skipping_ = false;
                return Status::TooLong;
            }
            if (end_ > begin_) {
                line = {buffer_.data() + begin_, end_ - begin_};
                begin_ = end_;
                return Status::Line;
            }
            return Status::End;
        }
    }
}

}  // namespace quovel
