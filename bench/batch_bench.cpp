// SPDX-License-Identifier: GPL-3.0-or-later
// quovel-calc --batch on 200,000 generated cases, once per output format, in cases per second,
// and its floor, batch_reference (the same JSON and CSV written plainly in C with stdio).
// The programs read a file and write to /dev/null, so the figure is their own streaming speed.
// QUOVEL_CALC=<program> measures another build of quovel-calc instead, to compare before and after.

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "bench/case_table.h"

namespace quovel {
namespace {

constexpr std::size_t kCases = 200'000;

// Written once per run into a temporary file, removed at exit.
struct InputFile {
    std::string path;

    InputFile() {
        char name[] = "/tmp/quovel-batch-bench-XXXXXX";
        const int fd = ::mkstemp(name);
        if (fd < 0) {
            std::perror("mkstemp");
            std::exit(1);
        }
        path = name;
        std::string text;
        for (const auto& c : bench::caseTable(kCases)) {
            text += c[0] + '\t' + c[1] + '\t' + c[2] + '\t' + c[3] + '\t' + c[4] + '\n';
        }
        if (::write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size())) {
            std::perror("write");
            std::exit(1);
        }
        ::close(fd);
    }
    ~InputFile() { ::unlink(path.c_str()); }
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;
};

const std::string& inputPath() {
    static const InputFile file;
    return file.path;
}

// Runs a program with the cases on its standard input; false if it did not exit with 0.
bool runOnCases(std::vector<std::string> arguments) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, inputPath().c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv;
    for (std::string& a : arguments) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return false;
    int status = 0;
    return ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void runs(benchmark::State& state, const std::vector<std::string>& arguments) {
    inputPath();  // generate outside the timing
    for (auto _ : state) {
        if (!runOnCases(arguments)) {
            state.SkipWithError("the batch failed");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kCases));
}

void BM_QuovelCalcBatch(benchmark::State& state, const char* format) {
    const char* const chosen = std::getenv("QUOVEL_CALC");
    runs(state, {chosen && *chosen ? chosen : QUOVEL_CALC_PATH, "--batch", "--format", format});
}

// The floor: CSV with --csv, JSON otherwise.
void BM_CReference(benchmark::State& state, const char* format) {
    std::vector<std::string> arguments{QUOVEL_BATCH_REFERENCE_PATH};
    if (std::string_view(format) == "csv") arguments.emplace_back("--csv");
    runs(state, arguments);
}
BENCHMARK_CAPTURE(BM_QuovelCalcBatch, json, "json")->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK_CAPTURE(BM_QuovelCalcBatch, csv, "csv")->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK_CAPTURE(BM_QuovelCalcBatch, table, "table")->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK_CAPTURE(BM_CReference, json, "json")->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK_CAPTURE(BM_CReference, csv, "csv")->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace
}  // namespace quovel

BENCHMARK_MAIN();
