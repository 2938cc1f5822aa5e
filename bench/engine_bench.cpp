// SPDX-License-Identifier: GPL-3.0-or-later
// The results command's work: computeScenarios and fillResultGrid, in cases per second.

#include <benchmark/benchmark.h>

#include <vector>

#include "bench/case_table.h"
#include "engine/simulation.h"

namespace quovel {
namespace {

const std::vector<Preconditions>& cases() {
    static const std::vector<Preconditions> table = bench::preconditionsTable(4096);
    return table;
}

void BM_ComputeScenarios(benchmark::State& state) {
    const auto& table = cases();
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(computeScenarios(table[i]));
        i = (i + 1) % table.size();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ComputeScenarios);

void BM_ComputeAndFillGrid(benchmark::State& state) {
    const auto& table = cases();
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(fillResultGrid(computeScenarios(table[i])));
        i = (i + 1) % table.size();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ComputeAndFillGrid);

// The first worked example alone: every cell a plain whole number.
void BM_ComputeAndFillGridFirstExample(benchmark::State& state) {
    Preconditions p;
    const char* texts[] = {"8000", "120000", "30000", "4000", "80000"};
    for (int i = 0; i < Preconditions::kFieldCount; ++i) assignText(p.field(i), texts[i]);
    for (auto _ : state) {
        benchmark::DoNotOptimize(fillResultGrid(computeScenarios(p)));
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ComputeAndFillGridFirstExample);

}  // namespace
}  // namespace quovel

BENCHMARK_MAIN();
