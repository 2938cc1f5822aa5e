// SPDX-License-Identifier: GPL-3.0-or-later
// The results command as the window runs it: compute, fill the grid and paint the table onto
// the client area's image, on the offscreen platform.

#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include <chrono>
#include <string_view>
#include <vector>

#include "app/case_commands.h"
#include "bench/case_table.h"
#include "platform/client_image.h"
#include "platform/client_picture.h"

namespace quovel {
namespace {

// A window that is only its client area: no dialog or message box is ever asked for.
class ImageShell : public Shell {
public:
    DialogResult runConditionsDialog(Preconditions&) override { return DialogResult::Cancel; }
    FileDialogResult runFileDialog(int, std::string&) override { return FileDialogResult::Cancelled; }
    DialogResult runAboutBox() override { return DialogResult::Cancel; }
    MessageAnswer showMessage(std::string_view, std::string_view, MessageStyle) override { return MessageAnswer::Ok; }
    void setCaption(const std::string&) override {}
    ClientSurface& clientSurface() override { return image_; }
    ClientImage& image() { return image_; }

private:
    ClientImage image_{612, 341};
};

Preconditions firstExample() {
    Preconditions p;
    const char* texts[] = {"8000", "120000", "30000", "4000", "80000"};
    for (int i = 0; i < Preconditions::kFieldCount; ++i) assignText(p.field(i), texts[i]);
    return p;
}

// The first command of a run pays for the client image, the code page's set-up and the glyphs'
// first drawing.
// It is timed once in main(), before anything else has drawn text.
double firstCommandSeconds = 0;

double timeFirstCommand(bool warmed) {
    CaseDocument document;
    document.preconditions = firstExample();
    // As in the window, whose first repaint has neither made the image nor lent a context.
    ImageShell shell;
    if (warmed) warmScreenGlyphs(shell.image());  // as the window does when a menu first opens
    CaseCommands commands(document, shell);
    const auto start = std::chrono::steady_clock::now();
    commands.showResults();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_ResultsCommandFirstInProcess(benchmark::State& state) {
    for (auto _ : state) state.SetIterationTime(firstCommandSeconds);
}
BENCHMARK(BM_ResultsCommandFirstInProcess)->UseManualTime()->Iterations(1)->Unit(benchmark::kMicrosecond);

void BM_ResultsCommandFirstExample(benchmark::State& state) {
    CaseDocument document;
    document.preconditions = firstExample();
    ImageShell shell;
    CaseCommands commands(document, shell);
    for (auto _ : state) commands.showResults();
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ResultsCommandFirstExample)->Unit(benchmark::kMicrosecond);

// Varied cases: losses, zero revenues and cells in exponent form among the plain ones.
void BM_ResultsCommandCaseTable(benchmark::State& state) {
    const std::vector<Preconditions> table = bench::preconditionsTable(4096);
    CaseDocument document;
    ImageShell shell;
    CaseCommands commands(document, shell);
    std::size_t i = 0;
    for (auto _ : state) {
        document.preconditions = table[i];
        commands.showResults();
        i = (i + 1) % table.size();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ResultsCommandCaseTable)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace quovel

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    // The window warms the glyphs when a menu first opens; --cold measures without that.
    const bool cold = argc > 1 && std::string_view(argv[argc - 1]) == "--cold";
    if (cold) --argc;
    quovel::firstCommandSeconds = quovel::timeFirstCommand(!cold);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
