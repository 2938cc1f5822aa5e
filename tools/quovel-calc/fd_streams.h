// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Buffered reading of lines and writing of bytes on a file descriptor, for streaming batches.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace quovel {

// Writes all the bytes, waiting while a non-blocking descriptor is full. 0, or the errno of
// the write that failed.
int writeAll(int fd, std::string_view bytes);

class FdWriter {
public:
    explicit FdWriter(int fd) : fd_(fd) {}

    // Append here; flushed once it grows past the chunk size.
    std::string& buffer() { return buffer_; }
    void flushIfFull();

    // Writes everything buffered. False once any write has failed (errno kept in error()).
    bool flush();
    bool failed() const { return error_ != 0; }
    int error() const { return error_; }

private:
    int fd_;
    std::string buffer_;
    int error_ = 0;
};

// Splits the input at line feeds without holding more than one chunk and one line. On a
// non-blocking descriptor it waits for more input, as on any other.
class LineReader {
public:
    enum class Status { Line, TooLong, End };

    // beforeWait runs before every read that may block, so a caller feeding lines one by one
    // sees each answer before sending the next.
    LineReader(int fd, std::size_t maxLineBytes, std::function<void()> beforeWait);

    // A line without its line feed (valid until the next call), an over-long line that has
    // been skipped, or the end of the input. A last line without a line feed still counts.
    Status next(std::string_view& line);

    bool failed() const { return error_ != 0; }
    int error() const { return error_; }

private:
    bool fill();

    int fd_;
    std::size_t maxLine_;
    std::function<void()> beforeWait_;
    std::vector<char> buffer_;
    std::size_t begin_ = 0;
    std::size_t end_ = 0;
    bool skipping_ = false;  // inside a line already found too long
    bool atEnd_ = false;
    int error_ = 0;
};

}  // namespace quovel
