// SPDX-License-Identifier: GPL-3.0-or-later
// The open dialog in a directory of many files, offscreen: from the call until the dialog
// has painted itself, and a re-filter typed into its name field.
// Usage: file_dialog_bench [files] [benchmark options]; 100,000 files unless given.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

#include "platform/file_dialog.h"
#include "platform/file_names.h"
#include "platform/template_dialog.h"
#include "resources/dialog_templates.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

int fileCount = 100000;

// Half the files match "*.kjy"; a few subdirectories too.
void fillDirectory(const fs::path& directory) {
    for (int i = 0; i < fileCount; ++i) {
        const std::string name = "case" + std::to_string(i) + (i % 2 ? ".kjy" : ".txt");
        std::FILE* f = std::fopen((directory / name).c_str(), "w");
        if (f) std::fclose(f);
    }
    for (int i = 0; i < 20; ++i) fs::create_directory(directory / ("folder" + std::to_string(i)));
}

// Runs the open dialog and calls `act` once it is up and painted, then cancels it.
void withOpenDialog(const std::function<void(quovel::TemplateDialog*)>& act) {
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<quovel::TemplateDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr) return;
        dialog->repaint();
        act(dialog);
        dialog->reject();
    });
    std::string buffer = "*.kjy";
    quovel::runFileDialog(nullptr, quovel::kOpenTemplate, buffer);
}

void BM_OpenDialogAppears(benchmark::State& state) {
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        Clock::time_point shown = start;
        withOpenDialog([&](quovel::TemplateDialog*) { shown = Clock::now(); });
        state.SetIterationTime(std::chrono::duration<double>(shown - start).count());
    }
    state.counters["files"] = fileCount;
}
BENCHMARK(BM_OpenDialogAppears)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// Of that, reading and sorting the names.
void BM_ReadDirectory(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(quovel::readDirectory(fs::current_path()));
    state.counters["files"] = fileCount;
}
BENCHMARK(BM_ReadDirectory)->Unit(benchmark::kMillisecond)->Iterations(5);

// Typed pattern and Enter, until the lists have been painted again.
void BM_Refilter(benchmark::State& state) {
    withOpenDialog([&](quovel::TemplateDialog* dialog) {
        auto* field = dialog->control<QLineEdit>(quovel::kFileNameField);
        const char* patterns[] = {"*.txt", "case1*.*", "*.kjy"};
        int i = 0;
        for (auto _ : state) {
            field->setText(patterns[i++ % 3]);
            dialog->accept();
            dialog->repaint();
        }
    });
    state.counters["files"] = fileCount;
}
BENCHMARK(BM_Refilter)->Unit(benchmark::kMillisecond)->Iterations(9);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    if (argc > 1 && argv[1][0] != '-') {
        fileCount = std::stoi(argv[1]);
        argv[1] = argv[0];
        --argc;
        ++argv;
    }
    QTemporaryDir scratch;
    if (!scratch.isValid()) return 1;
    fillDirectory(scratch.path().toStdString());
    QDir::setCurrent(scratch.path());

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    QDir::setCurrent(QDir::rootPath());  // so that the scratch directory can go
    return 0;
}
