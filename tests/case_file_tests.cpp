// The case file at the level of its bytes: what is written, how it reads back, and that every
// failure leaves both the document and the file on disk as they were.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

#include "document/case_file.h"
#include "fixtures.h"

namespace quovel {
namespace {

using testing::readBytes;
using testing::TempDir;
using testing::Texts;
using testing::textsOf;
using testing::writeBytes;

const Texts kBefore = {"a", "b", "c", "d", "e"};

// ---- Writing and reading back ----

TEST(CaseFile, WritesTheExampleByteForByteAndReadsItBack) {
    TempDir dir;
    const std::string path = dir.file("case1.kjy");
    CaseDocument doc = testing::usedDocument();
    doc.preconditions = testing::texts(testing::kExampleTexts);
    const ResultGrid grid = doc.grid;

    ASSERT_EQ(writeCaseFile(doc, path), CaseFileResult::Succeeded);
    EXPECT_EQ(readBytes(path), testing::kExampleFile);
    EXPECT_EQ(readBytes(path).size(), 29u);
    EXPECT_EQ(doc.filePath, path);
    EXPECT_FALSE(doc.untitled);
    EXPECT_FALSE(doc.modified);
    EXPECT_FALSE(doc.noResults);
    EXPECT_TRUE(doc.grid == grid);
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"case1.kjy"});  // no temporary left beside it

    CaseDocument fresh;
    ASSERT_EQ(readCaseFile(fresh, path), CaseFileResult::Succeeded);
    EXPECT_EQ(textsOf(fresh.preconditions), testing::kExampleTexts);
    EXPECT_EQ(fresh.filePath, path);
    EXPECT_FALSE(fresh.untitled);
    EXPECT_FALSE(fresh.modified);
    EXPECT_TRUE(fresh.noResults);
}

struct RoundTrip {
    const char* what;
    Texts written;
    Texts readBack;  // into a document that held kBefore
};

TEST(CaseFile, TextsComeBackAsTheirTokens) {
    const RoundTrip cases[] = {
        {"five empty texts are five line feeds and keep the old texts", {"", "", "", "", ""}, kBefore},
        {"a blank inside a text shifts the later ones on", {"1 000", "2", "3", "4", "5"}, {"1", "000", "2", "3", "4"}},
        {"a blank-only text shifts the later ones back", {" ", "2", "3", "4", "5"}, {"2", "3", "4", "5", "e"}},
        {"leading blanks are lost", {" 12", "2", "3", "4", "5"}, {"12", "2", "3", "4", "5"}},
        {"texts are not checked", {"-5", "abc", "+0", "9999999", "x1"}, {"-5", "abc", "+0", "9999999", "x1"}},
        // «３千» and «あいう» in code page 932: double-byte characters go through unchanged.
        {"double-byte texts", {"\x82\x52\x90\xe7", "\x82\xa0\x82\xa2\x82\xa4", "1", "2", "3"},
         {"\x82\x52\x90\xe7", "\x82\xa0\x82\xa2\x82\xa4", "1", "2", "3"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const std::string path = dir.file("case.kjy");
        CaseDocument writer;
        writer.preconditions = testing::texts(c.written);
        ASSERT_EQ(writeCaseFile(writer, path), CaseFileResult::Succeeded);

        std::string expectedBytes;
        for (const auto& t : c.written) expectedBytes += t + '\n';
        EXPECT_EQ(readBytes(path), expectedBytes);

        CaseDocument reader = testing::usedDocument();
        ASSERT_EQ(readCaseFile(reader, path), CaseFileResult::Succeeded);
        EXPECT_EQ(textsOf(reader.preconditions), c.readBack);
        EXPECT_EQ(reader.filePath, path);
        EXPECT_FALSE(reader.untitled);
        EXPECT_FALSE(reader.modified);
    }
}

TEST(CaseFile, OverwritingALongerFileReplacesAllOfIt) {
    TempDir dir;
    const std::string path = dir.file("case.kjy");
    writeBytes(path, std::string(300, 'x') + "\n1\n2\n3\n4\n5\n");
    CaseDocument doc;
    doc.preconditions = testing::texts(testing::kExampleTexts);
    ASSERT_EQ(writeCaseFile(doc, path), CaseFileResult::Succeeded);
    EXPECT_EQ(readBytes(path), testing::kExampleFile);
}

TEST(CaseFile, OverwritingKeepsTheFilesModeAndWritesThroughALink) {
    TempDir dir;
    const std::string target = dir.file("target.kjy");
    const std::string link = dir.file("link.kjy");
    writeBytes(target, "old\n");
    ASSERT_EQ(::chmod(target.c_str(), 0640), 0);
    std::filesystem::create_symlink("target.kjy", link);

    CaseDocument doc;
    doc.preconditions = testing::texts(testing::kExampleTexts);
    ASSERT_EQ(writeCaseFile(doc, link), CaseFileResult::Succeeded);
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(readBytes(target), testing::kExampleFile);
    struct stat st {};
    ASSERT_EQ(::stat(target.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(doc.filePath, link);
}

// ---- Reading raw bytes ----

struct ReadCase {
    const char* what;
    std::string bytes;
    Texts expected;  // into a document that held kBefore
};

TEST(CaseFile, ReadsTheFirstFiveTokensWhateverTheBlanks) {
    const Texts example = testing::kExampleTexts;
    const std::string longRun(20'000, '7');  // longer than any read buffer
    const ReadCase cases[] = {
        {"line feeds", testing::kExampleFile, example},
        {"CR LF line ends", "8000\r\n120000\r\n30000\r\n4000\r\n80000\r\n", example},
        {"all on one line", "8000 120000\t30000 \t 4000  80000", example},
        {"blanks before, between and after", "\n \v\f8000\n\n120000\r30000\t\t4000\n80000\n\n  \n", example},
        {"three tokens keep the last two texts", "1\n2\n3\n", {"1", "2", "3", "d", "e"}},
        {"no bytes at all", "", kBefore},
        {"blanks only", " \n\t\r\n", kBefore},
        {"a sixth token is not read", "1 2 3 4 5 6 7", {"1", "2", "3", "4", "5"}},
        {"a long token is cut to seven bytes", "123456789 2 3 4 5", {"1234567", "2", "3", "4", "5"}},
        {"a cut never splits a double-byte character", "abcdef\x82\xa0 \x82\xa0\x82\xa2\x82\xa4\x82\xa6 3 4 5",
         {"abcdef", "\x82\xa0\x82\xa2\x82\xa4", "3", "4", "5"}},
        {"a very long first token", longRun + " 2 3 4 5", {"7777777", "2", "3", "4", "5"}},
        {"a very long fifth token", "1 2 3 4 " + longRun, {"1", "2", "3", "4", "7777777"}},
        {"tokens across the read buffer's edges", std::string(16'380, ' ') + "123456789 " + std::string(16'381, '\n') + "ab cd",
         {"1234567", "ab", "cd", "d", "e"}},
        {"zero bytes are blanks", std::string("12\0" "34\0\0" "5 6\0" "7", 12), {"12", "34", "5", "6", "7"}},
        {"zero bytes only", std::string(100, '\0'), kBefore},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const std::string path = dir.file("case.kjy");
        writeBytes(path, c.bytes);
        CaseDocument doc = testing::usedDocument();
        ASSERT_EQ(readCaseFile(doc, path), CaseFileResult::Succeeded);
        EXPECT_EQ(textsOf(doc.preconditions), c.expected);
        EXPECT_EQ(doc.filePath, path);
        EXPECT_FALSE(doc.untitled);
        EXPECT_FALSE(doc.modified);
        EXPECT_FALSE(doc.noResults);
        EXPECT_TRUE(doc.grid == testing::usedDocument().grid);
    }
}

TEST(CaseFile, AFileThatCannotBeReadChangesNothing) {
    TempDir dir;
    writeBytes(dir.file("plain.kjy"), testing::kExampleFile);
    ASSERT_EQ(::mkfifo(dir.file("pipe.kjy").c_str(), 0600), 0);
    const struct {
        const char* what;
        std::string path;
    } cases[] = {
        {"missing file", dir.file("absent.kjy")},
        {"directory", dir.path().string()},
        {"missing directory", dir.file("no/such/case.kjy")},
        {"a file taken for a directory", dir.file("plain.kjy/case.kjy")},
        {"empty path", ""},
        {"a zero byte inside the path", dir.file("plain.kjy") + std::string(1, '\0') + "x"},
        {"a FIFO, which would wait for a writer", dir.file("pipe.kjy")},
        {"a device that never ends", "/dev/zero"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CaseDocument doc = testing::usedDocument();
        EXPECT_EQ(readCaseFile(doc, c.path), CaseFileResult::Failed);
        testing::expectSameDocument(doc, testing::usedDocument());
    }
}

TEST(CaseFile, AFileWithoutReadPermissionChangesNothing) {
    if (::geteuid() == 0) GTEST_SKIP() << "root reads a file whatever its permissions";
    TempDir dir;
    const std::string path = dir.file("locked.kjy");
    writeBytes(path, testing::kExampleFile);
    ASSERT_EQ(::chmod(path.c_str(), 0), 0);
    CaseDocument doc = testing::usedDocument();
    EXPECT_EQ(readCaseFile(doc, path), CaseFileResult::Failed);
    testing::expectSameDocument(doc, testing::usedDocument());
}

long peakResidentKiB() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

TEST(CaseFile, AHugeTokenIsReadInBoundedMemory) {
    TempDir dir;
    const std::string path = dir.file("huge.kjy");
    {
        std::ofstream out(path, std::ios::binary);
        const std::string chunk(1 << 20, 'A');
        for (int i = 0; i < 64; ++i) out.write(chunk.data(), static_cast<std::streamsize>(chunk.size()));
    }
    const long before = peakResidentKiB();
    CaseDocument doc = testing::usedDocument();
    ASSERT_EQ(readCaseFile(doc, path), CaseFileResult::Succeeded);
    EXPECT_EQ(textsOf(doc.preconditions), (Texts{"AAAAAAA", "b", "c", "d", "e"}));
    EXPECT_LT(peakResidentKiB() - before, 16 * 1024) << "the 64 MiB token was held in memory";
}

TEST(CaseFile, ReadingStopsAfterTheFifthToken) {
    // Five tokens, then a terabyte of holes: a reader that went on to the end would not finish.
    TempDir dir;
    const std::string path = dir.file("sparse.kjy");
    writeBytes(path, "1 2 3 4 5 6");
    if (::truncate(path.c_str(), off_t{1} << 40) != 0) {
        GTEST_SKIP() << "this file system has no terabyte sparse files: " << std::strerror(errno);
    }
    CaseDocument doc;
    ASSERT_EQ(readCaseFile(doc, path), CaseFileResult::Succeeded);
    EXPECT_EQ(textsOf(doc.preconditions), (Texts{"1", "2", "3", "4", "5"}));
}

// ---- Failed writes ----

using Save = std::function<CaseFileResult(CaseDocument&, const std::string&)>;

// What a failed save must leave: the same document, the same bytes on disk, no stray files.
void expectRefused(const TempDir& dir, const std::string& path, const std::string& oldBytes,
                   const Save& save = writeCaseFile) {
    const auto entriesBefore = dir.entries();
    CaseDocument doc = testing::usedDocument();
    doc.preconditions = testing::texts(testing::kExampleTexts);
    const CaseDocument unchanged = doc;
    EXPECT_EQ(save(doc, path), CaseFileResult::Failed);
    testing::expectSameDocument(doc, unchanged);
    EXPECT_EQ(dir.entries(), entriesBefore);
    if (!oldBytes.empty()) {
        EXPECT_EQ(readBytes(path), oldBytes);
    }
}

TEST(CaseFile, AFileThatMayNotBeWrittenIsRefusedUntouched) {
    const std::string old = "old\ncontent\n";
    const struct {
        const char* what;
        const char* name;  // in a fresh directory holding a writable "plain.kjy"
        void (*prepare)(const std::string& path);
        bool keepsOld;
    } cases[] = {
        {"read-only file", "readonly.kjy",
         [](const std::string& p) { writeBytes(p, "old\ncontent\n"); ::chmod(p.c_str(), 0444); }, true},
        {"directory", "folder.kjy", [](const std::string& p) { std::filesystem::create_directory(p); }, false},
        {"FIFO", "pipe.kjy", [](const std::string& p) { ::mkfifo(p.c_str(), 0600); }, false},
        {"missing directory", "no/such/case.kjy", nullptr, false},
        {"a file taken for a directory", "plain.kjy/case.kjy", nullptr, false},
        {"a name that is not UTF-8", "\xff\xfe.kjy", nullptr, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        writeBytes(dir.file("plain.kjy"), old);
        const std::string path = dir.file(c.name);
        if (c.prepare) c.prepare(path);
        expectRefused(dir, path, c.keepsOld ? old : std::string());
        EXPECT_EQ(readBytes(dir.file("plain.kjy")), old);
    }
    TempDir dir;
    expectRefused(dir, "", "");
    expectRefused(dir, dir.file("case.kjy") + std::string(1, '\0') + "x", "");
}

// A small tmpfs filled to the last byte, so that the new content cannot be written.
class FullFileSystem : public ::testing::Test {
protected:
    void SetUp() override {
        if (::geteuid() != 0) GTEST_SKIP() << "mounting a small tmpfs needs root";
        if (::mount("tmpfs", dir_.path().c_str(), "tmpfs", 0, "size=64k,mode=0700") != 0) {
            GTEST_SKIP() << "cannot mount a tmpfs here: " << std::strerror(errno);
        }
        mounted_ = true;
        writeBytes(dir_.file("case.kjy"), kOld);
        const int fd = ::open(dir_.file("filler").c_str(), O_WRONLY | O_CREAT, 0600);
        ASSERT_GE(fd, 0);
        const std::string block(4096, 'f');
        while (::write(fd, block.data(), block.size()) > 0) {
        }
        while (::write(fd, block.data(), 1) > 0) {
        }
        ::close(fd);
    }
    void TearDown() override {
        if (mounted_) ::umount2(dir_.path().c_str(), MNT_DETACH);
    }

    static constexpr const char* kOld = "1\n2\n3\n4\n5\n";
    TempDir dir_;
    bool mounted_ = false;
};

TEST_F(FullFileSystem, AFailedWriteLeavesTheOldFileIntact) {
    expectRefused(dir_, dir_.file("case.kjy"), kOld);
}

TEST(CaseFile, AWriteCutShortByTheFileSizeLimitLeavesTheOldFileIntact) {
    TempDir dir;
    const std::string path = dir.file("case.kjy");
    writeBytes(path, "1\n2\n3\n4\n5\n");

    // Past 16 bytes every write fails (EFBIG) instead of raising SIGXFSZ. The limit also holds
    // for this test's own output, so it is lifted again before anything is reported. Without
    // the limit in place it reports success, which fails the test.
    const Save limitedSave = [](CaseDocument& doc, const std::string& p) {
        rlimit saved{};
        if (::getrlimit(RLIMIT_FSIZE, &saved) != 0) return CaseFileResult::Succeeded;
        const auto previousHandler = ::signal(SIGXFSZ, SIG_IGN);
        rlimit small = saved;
        small.rlim_cur = 16;
        if (::setrlimit(RLIMIT_FSIZE, &small) != 0) return CaseFileResult::Succeeded;
        const CaseFileResult result = writeCaseFile(doc, p);
        ::setrlimit(RLIMIT_FSIZE, &saved);
        ::signal(SIGXFSZ, previousHandler);
        return result;
    };
    expectRefused(dir, path, "1\n2\n3\n4\n5\n", limitedSave);
}

}  // namespace
}  // namespace quovel
