// SPDX-License-Identifier: GPL-3.0-or-later
// The open command's read of a case file that is mostly blanks, and one save, on the machine's
// temporary directory. The big files are written once per run and read from the page cache.
// QUOVEL_BENCH_MIB sets their size (1024 unless set).

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "document/case_file.h"
#include "tests/temp_dir.h"

namespace quovel {
namespace {

std::size_t fileMiB() {
    const char* set = std::getenv("QUOVEL_BENCH_MIB");
    return set != nullptr ? std::strtoul(set, nullptr, 10) : 1024;
}

const std::filesystem::path& scratch() {
    static const testing::TempDir dir;  // removed with its gigabytes at exit
    return dir.path();
}

// fileMiB() of the repeated pattern, then the five tokens: the reader must go through it all.
std::string blankFile(const std::string& name, const std::string& pattern) {
    const std::string path = (scratch() / name).string();
    if (std::filesystem::exists(path)) return path;
    std::string chunk;
    while (chunk.size() < (1u << 20)) chunk += pattern;
    chunk.resize(1u << 20);
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    for (std::size_t i = 0; i < fileMiB(); ++i) {
        if (::write(fd, chunk.data(), chunk.size()) != static_cast<ssize_t>(chunk.size())) std::abort();
    }
    const std::string tokens = "8000\n120000\n30000\n4000\n80000\n";
    if (::write(fd, tokens.data(), tokens.size()) != static_cast<ssize_t>(tokens.size())) std::abort();
    ::close(fd);
    return path;
}

void readBlanks(benchmark::State& state, const std::string& path) {
    for (auto _ : state) {
        CaseDocument doc;
        if (readCaseFile(doc, path) != CaseFileResult::Succeeded) state.SkipWithError("the read failed");
        benchmark::DoNotOptimize(doc);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * std::filesystem::file_size(path)));
}

void BM_ReadSpaces(benchmark::State& state) { readBlanks(state, blankFile("spaces.kjy", " ")); }
BENCHMARK(BM_ReadSpaces)->Unit(benchmark::kMillisecond);

// Every kind of blank, so that no single byte value gets a short cut.
void BM_ReadMixedBlanks(benchmark::State& state) {
    readBlanks(state, blankFile("mixed.kjy", std::string(" \n\t\r\v\f\0  \r\n", 11)));
}
BENCHMARK(BM_ReadMixedBlanks)->Unit(benchmark::kMillisecond);

// A save of the example case over the file before, synced to disk.
void BM_Save(benchmark::State& state) {
    const std::string path = (scratch() / "saved.kjy").string();
    CaseDocument doc;
    const char* texts[] = {"8000", "120000", "30000", "4000", "80000"};
    for (int i = 0; i < Preconditions::kFieldCount; ++i) assignText(doc.preconditions.field(i), texts[i]);
    for (auto _ : state) {
        if (writeCaseFile(doc, path) != CaseFileResult::Succeeded) state.SkipWithError("the save failed");
    }
}
BENCHMARK(BM_Save)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace quovel

BENCHMARK_MAIN();
