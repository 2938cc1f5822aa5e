// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/case_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#if defined(__x86_64__) && defined(__GNUC__)
#include <cpuid.h>
#endif

#include <algorithm>
#include <array>
#include <cerrno>
#include <string_view>

#include "document/case_blanks.h"
#include "document/replace_file.h"
#include "document/transitions.h"
#include "document/unique_fd.h"

namespace quovel {

namespace {

// A path the system can take as it is: no zero byte inside, which would name another file.
bool usablePath(const std::string& path) {
    return !path.empty() && path.find('\0') == std::string::npos;
}

// Regular files only: a directory is no case, and a FIFO or a device could block or never end.
// O_NONBLOCK keeps the open itself from waiting for a FIFO's writer.
UniqueFd openRegularFile(const std::string& path, off_t& size) {
    UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    struct stat st {};
    if (!fd || ::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) return {};
    size = st.st_size;
    return fd;
}

// The first bytes of up to five tokens: a field keeps at most 7, and one byte more tells
// whether the seventh opens a character that does not fit.
struct Tokens {
    std::array<std::array<char, kFieldBytes>, Preconditions::kFieldCount> head{};
    std::array<std::size_t, Preconditions::kFieldCount> length{};
    int count = 0;
};

// How many bytes at the start are blanks, counted in whole blocks of 256: a fixed-length inner
// loop the compiler turns into vector code, so that a long run of blanks costs little.
[[gnu::always_inline]] inline std::size_t countBlankBlocks(const unsigned char* bytes, std::size_t size) {
    constexpr std::size_t kBlock = 256;
    std::size_t done = 0;
    for (; done + kBlock <= size; done += kBlock) {
        unsigned char others = 0;
        for (std::size_t i = 0; i < kBlock; ++i) others |= static_cast<unsigned char>(!isCaseFileBlank(bytes[done + i]));
        if (others != 0) break;
    }
    return done;
}

#if defined(__x86_64__) && defined(__GNUC__)
// On x86-64 the scan also comes in wider vectors, taken where the processor and the system
// have them. Asked on the first read, not by the loader at every start of every program (as
// target_clones would, with libgcc's processor survey run as a constructor).
[[gnu::target("avx2")]] std::size_t blankBlocksWide(const unsigned char* bytes, std::size_t size) {
    return countBlankBlocks(bytes, size);
}

bool haveWideVectors() {
    unsigned a = 0, b = 0, c = 0, d = 0;
    if (!__get_cpuid(1, &a, &b, &c, &d) || !(c & bit_OSXSAVE) || !(c & bit_AVX)) return false;
    // The system saves the vector registers' upper halves (XCR0: SSE and AVX state).
    unsigned low = 0, high = 0;
    __asm__("xgetbv" : "=a"(low), "=d"(high) : "c"(0));
    if ((low & 6) != 6) return false;
    return __get_cpuid_count(7, 0, &a, &b, &c, &d) && (b & bit_AVX2);
}

std::size_t blankBlocks(const unsigned char* bytes, std::size_t size) {
    static const bool wide = haveWideVectors();
    return wide ? blankBlocksWide(bytes, size) : countBlankBlocks(bytes, size);
}
#else
std::size_t blankBlocks(const unsigned char* bytes, std::size_t size) { return countBlankBlocks(bytes, size); }
#endif

// The holes of a sparse file read as zero bytes, which are blanks: jump over them instead.
// Files that report no size (as in /proc) are just read.
void skipHoles(int fd, off_t& offset, off_t size) {
    if (offset >= size) return;
    off_t data = ::lseek(fd, offset, SEEK_DATA);
    if (data < 0 && errno == ENXIO) data = ::lseek(fd, size, SEEK_SET);  // holes up to the end
    if (data >= 0) offset = data;
}

// Reads until the fifth token has all the bytes it can keep, or to the end of the file.
// False on a read error.
bool readTokens(int fd, off_t size, Tokens& tokens) {
    constexpr off_t kHoleCheckEvery = 16 << 20;
    std::array<unsigned char, 64 * 1024> buffer;
    bool inToken = false;
    off_t offset = 0;
    off_t nextHoleCheck = 0;
    for (;;) {
        if (!inToken && offset >= nextHoleCheck) {
            skipHoles(fd, offset, size);
            nextHoleCheck = offset + kHoleCheckEvery;
        }
        const ssize_t got = ::read(fd, buffer.data(), buffer.size());
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return false;
        if (got == 0) break;
        offset += got;
        const auto n = static_cast<std::size_t>(got);
        for (std::size_t i = 0; i < n; ++i) {
            if (!inToken) {
                i += blankBlocks(buffer.data() + i, n - i);
                if (i == n) break;
            }
            const unsigned char b = buffer[i];
            if (isCaseFileBlank(b)) {
                if (inToken && ++tokens.count == Preconditions::kFieldCount) return true;
                inToken = false;
                continue;
            }
            inToken = true;
            std::size_t& length = tokens.length[tokens.count];
            if (length < kFieldBytes) {
                tokens.head[tokens.count][length++] = static_cast<char>(b);
            } else if (tokens.count == Preconditions::kFieldCount - 1) {
                tokens.count = Preconditions::kFieldCount;  // nothing after this matters
                return true;
            }
        }
    }
    if (inToken) ++tokens.count;
    return true;
}

}  // namespace

std::string caseFileBytes(const CaseDocument& doc) {
    std::string bytes;
    for (int i = 0; i < Preconditions::kFieldCount; ++i) {
        bytes += textOf(doc.preconditions.field(i));
        bytes += '\n';
    }
    // A line this version could not read goes back as it came, for the version that wrote it.
    bytes += doc.unreadDetails.empty() ? detailsLine(doc.details) : doc.unreadDetails + '\n';
    return bytes;
}

CaseFileResult readCaseFile(CaseDocument& doc, const std::string& path) {
    if (!usablePath(path)) return CaseFileResult::Failed;
    off_t size = 0;
    const UniqueFd fd = openRegularFile(path, size);
    if (!fd) return CaseFileResult::Failed;
    Tokens tokens;
    if (!readTokens(fd.get(), size, tokens)) return CaseFileResult::Failed;
    FoundDetails found = findDetails(fd.get());

    for (int i = 0; i < std::min(tokens.count, found.textTokens); ++i) {
        assignText(doc.preconditions.field(i), std::string_view(tokens.head[i].data(), tokens.length[i]));
    }
    doc.details = std::move(found.details);
    doc.detailsIgnored = found.damaged;
    doc.unreadDetails = std::move(found.unread);
    openSucceeded(doc, path);
    return CaseFileResult::Succeeded;
}

bool detailsFit(const CaseDocument& doc) {
    // A line the last open could not read goes back as it came, whatever its length.
    return !doc.unreadDetails.empty() || detailsLine(doc.details).size() <= kMaxDetailsBytes + 1;  // and its line feed
}

CaseFileResult writeCaseFile(CaseDocument& doc, const std::string& path) {
    if (!detailsFit(doc)) return CaseFileResult::Failed;
    const ReplaceResult replaced = replaceFile(path, caseFileBytes(doc));
    if (!replaced && !replaced.unsynced) return CaseFileResult::Failed;
    saveSucceeded(doc, path);
    return replaced ? CaseFileResult::Succeeded : CaseFileResult::SavedNotSynced;
}

std::vector<std::string> safeCopiesToOffer(const std::string& path) {
    std::vector<std::string> copies = safeCopiesLeft(path);
    if (copies.empty()) return copies;
    const bool whole = settleInterruptedSave(path, [&path](std::string_view bytes) {
        CaseDocument doc;
        return readCaseFile(doc, path) == CaseFileResult::Succeeded && caseFileBytes(doc) == bytes;
    });
    return whole ? std::vector<std::string>{} : copies;
}

}  // namespace quovel
