#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs every benchmark and prints docs/performance.md, each figure beside its floor or
# reference and its aim, with the date measured, so that the page is regenerated rather than
# edited:
#
#   bench/figures.sh [build directory (build/default)] [start-up runs (21)] > docs/performance.md
#
# Needs xvfb, xdotool and valgrind (scripts/install-deps). Times on a shared machine move by
# tens of percent; the instruction counts (callgrind) do not, so the aims are held to those
# where both are given. Progress goes to the standard error.
set -euo pipefail

build=${1:-build/default}
runs=${2:-21}
here=$(cd "$(dirname "$0")" && pwd)
bench=$build/bench
for tool in valgrind callgrind_control Xvfb xdotool; do
  command -v "$tool" >/dev/null || { echo "figures.sh: $tool is missing (scripts/install-deps)" >&2; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -m 700 "$work/runtime"
export QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$work/runtime" XDG_DATA_HOME="$work/data"
say() { echo "figures.sh: $*" >&2; }

# A Google Benchmark program's rows as "name real_time unit items_per_second".
gbench() {
  "$@" --benchmark_format=csv 2>/dev/null |
    awk -F, 'NR > 1 { gsub(/"/, "", $1); print $1, $3, $5, $7 }'
}
# The field of the row whose name starts with prefix.
field() { awk -v n="$2" -v f="$3" 'index($1, n) == 1 { print $f; exit }' "$1"; }
# A dump's count is its total, not its summary: a benchmark zeroes the counts of its own thread
# only, and the summary adds to it every other thread's cost since that thread began (the
# toolkit's painting threads, busy while the window was first shown), which the total does not.
count() { awk '/^totals:/ { print $2 }' "$1"; }
mega() { awk -v v="$1" 'BEGIN { printf "%.1f M", v / 1e6 }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", a / b }'; }

# The commit measured; "+changes" when the tree differs from it (this page aside, which the
# run may be writing).
build_id=$(git -C "$here/.." rev-parse --short HEAD 2>/dev/null || echo unknown)
git -C "$here/.." diff --quiet HEAD -- . ':!docs/performance.md' 2>/dev/null || build_id+="+changes"

say "start-up: $runs pairs and callgrind"
"$here/startup.sh" "$build" "$runs" >"$work/startup"
pick() { awk -v h="$1" -v r="$2" -v c="$3" '$0 ~ h { on = 1; next } on && $1 == r { print $c; exit }' "$work/startup"; }

# The analysis benchmarks choose their own screen, a desktop's (bench/desktop_screen.h): the
# offscreen platform's 800 by 800 one would scroll the comparison window and leave part of it
# unpainted.
desktop() { env -u QT_QPA_PLATFORM "$@"; }

say "the comparison window: callgrind, then $((runs < 10 ? runs : 10)) processes"
desktop valgrind --tool=callgrind --callgrind-out-file="$work/open" "$bench/analysis_open_bench" --once >/dev/null 2>&1
open_first=$(count "$work/open.1")
open_later=$(count "$work/open.2")
# Its floor: the texts of that opening in their fonts, measured and drawn by Qt alone.
desktop "$bench/analysis_open_bench" --texts 2>/dev/null | tail -n +2 >"$work/texts"
desktop valgrind --tool=callgrind --callgrind-out-file="$work/floor" "$bench/analysis_open_bench" --text-floor "$work/texts" >/dev/null 2>&1
open_floor=$(count "$work/floor.1")
desktop valgrind --tool=callgrind --callgrind-out-file="$work/measure" "$bench/analysis_open_bench" --text-floor "$work/texts" --measure >/dev/null 2>&1
open_measure=$(count "$work/measure.1")
text_count=$(wc -l <"$work/texts")
desktop "$bench/analysis_open_bench" "$((runs < 10 ? runs : 10))" >"$work/open_times"
open_first_ms=$(awk '/first in a process/ { print $5 }' "$work/open_times")
open_later_ms=$(awk '/later/ { print $2 }' "$work/open_times")

say "the comparison's refresh and the what-if redraw: callgrind"
desktop valgrind --tool=callgrind --callgrind-out-file="$work/passes" "$bench/analysis_bench" --benchmark_min_time=2 >/dev/null 2>&1
pass_count() { count "$(grep -l "^desc: Trigger: Client Request: $1\$" "$work"/passes.*)"; }
refresh_count=$(pass_count "comparison refresh")
redraw_count=$(pass_count "what-if redraw")

say "analysis_bench, results_bench, engine_bench, sweep_bench, batch_bench"
gbench desktop "$bench/analysis_bench" >"$work/analysis"
gbench "$bench/results_bench" >"$work/results"
gbench "$bench/engine_bench" >"$work/engine"
gbench "$bench/sweep_bench" >"$work/sweep"
gbench "$bench/batch_bench" >"$work/batch"
say "case_file_bench, file_dialog_bench"
gbench "$bench/case_file_bench" >"$work/case_file"
gbench "$bench/file_dialog_bench" >"$work/dialog"

# A row's time in its own unit, three significant digits (whole from 1000 on).
row() { awk -v v="$(field "$1" "$2" 2)" -v u="$(field "$1" "$2" 3)" 'BEGIN { f = v >= 1000 ? "%.0f %s" : "%.3g %s"; printf f, v, u == "us" ? "µs" : u }'; }
rate() { awk -v v="$(field "$1" "$2" 4)" 'BEGIN { printf "%.0f", v }'; }
# quovel-calc's batch throughput in a format over the C reference's: its time over ours.
over_reference() { ratio "$(field "$work/batch" "BM_CReference/$1" 2)" "$(field "$work/batch" "BM_QuovelCalcBatch/$1" 2)"; }

qi=$(awk '/^Instructions/ { on = 1 } on && $1 == "quovel" { print $2; exit }' "$work/startup")
floor_i=$(awk '/^Instructions/ { on = 1 } on && $1 == "bench_floor_window" { print $2; exit }' "$work/startup")

cat <<TABLES
# Quovel's performance

Generated by \`bench/figures.sh\`, which runs every benchmark; regenerate the page with it
rather than editing it. No test asserts a time: the benchmarks report, people read.

The machine is shared: other builds run beside the benchmarks, and a time measured once can be
off by tens of percent. Instructions counted by callgrind are not: they are the figures the
aims are held to where both are given, and the times are medians of runs taken in turn with
their floor (a start of quovel, then one of the floor, and so on), so that the drift of the
machine falls on both.

Measured $(date -u +%Y-%m-%d) on $(nproc) processors (load average $(cut -d' ' -f1-3 /proc/loadavg) at the end), build \`$build_id\`, by \`bench/figures.sh\`.

### Start-up against the floor (\`bench/startup.sh\`, private Xvfb, $runs interleaved pairs)

| | quovel | floor (bare window, same menu bar) | ratio | aim |
|---|---|---|---|---|
| instructions from start to idle (callgrind) | ${qi} M | ${floor_i} M | $(awk -v q="$qi" -v f="$floor_i" 'BEGIN { printf "%.3f", q / f }') | at most 1.02 |
| launch to window mapped, median | $(pick '^Startup' quovel 2) ms | $(pick '^Startup' bench_floor_window 2) ms | $(pick '^Startup' ratio 2) | at most 1.02 |
| processor time to window mapped, median | $(pick '^Processor' quovel 2) ms | $(pick '^Processor' bench_floor_window 2) ms | $(pick '^Processor' ratio 2) | |
| resident set size 0.5 s after mapped, median | $(pick '^Resident' quovel 2) MiB | $(pick '^Resident' bench_floor_window 2) MiB | +$(pick '^Resident' difference 2) MiB | at most +1 MiB |

### The analysis windows (offscreen, a 1920 by 1080 screen)

| | instructions (callgrind) | time | aim |
|---|---|---|---|
| 税制の比較 chosen to the window painted, first in a process (the part loaded) | $(mega "$open_first") | ${open_first_ms} ms (median of $((runs < 10 ? runs : 10)) processes) | 70 M; 150 ms |
| its floor: the window's ${text_count} texts in their fonts, measured and drawn once by Qt alone into an image, after the same start (\`analysis_open_bench --text-floor\`) | $(mega "$open_floor") | | |
| of that floor, measuring the texts alone, as any layout of the window must (\`--measure\`) | $(mega "$open_measure") | | |
| the same, later (closed and chosen again) | $(mega "$open_later") | ${open_later_ms} ms | 30 ms |
| the comparison's refresh after a change of the case, to its table painted (\`analysis_bench\`) | $(mega "$refresh_count") | $(row "$work/analysis" BM_ComparisonRefresh) | 10 M; 5 ms |
| the what-if chart recomputed and redrawn for 20,000 points (its sweep on the processor's cores; callgrind counts every thread) | $(mega "$redraw_count") | $(row "$work/analysis" BM_WhatIfRedraw20000Points) | 100 ms |

### The results command, the engine, quovel-calc

| | time | throughput | floor or reference |
|---|---|---|---|
| the results command, the example case (\`results_bench\`) | $(row "$work/results" BM_ResultsCommandFirstExample) | | |
| the results command, 4096 varied cases | $(row "$work/results" BM_ResultsCommandCaseTable) | | |
| the first results command of a process | $(row "$work/results" BM_ResultsCommandFirstInProcess) | | |
| \`computeScenarios\`, one case (\`engine_bench\`) | $(row "$work/engine" BM_ComputeScenarios) | $(rate "$work/engine" BM_ComputeScenarios) cases/s | |
| with \`fillResultGrid\` | $(row "$work/engine" BM_ComputeAndFillGrid) | $(rate "$work/engine" BM_ComputeAndFillGrid) cases/s | |
| \`quovel-calc --batch\`, 200,000 cases, CSV (\`batch_bench\`) | $(row "$work/batch" BM_QuovelCalcBatch/csv) | $(rate "$work/batch" BM_QuovelCalcBatch/csv) cases/s | $(over_reference csv) × the C reference's throughput |
| the same, JSON | $(row "$work/batch" BM_QuovelCalcBatch/json) | $(rate "$work/batch" BM_QuovelCalcBatch/json) cases/s | $(over_reference json) × the C reference's throughput (aim 6); $(ratio "$(field "$work/batch" BM_QuovelCalcBatch/json 2)" "$(field "$work/batch" BM_QuovelCalcBatch/csv 2)") × CSV's time |
| the same, tables | $(row "$work/batch" BM_QuovelCalcBatch/table) | $(rate "$work/batch" BM_QuovelCalcBatch/table) cases/s | |
| the C reference, the same cases as CSV (\`batch_reference --csv\`) | $(row "$work/batch" BM_CReference/csv) | $(rate "$work/batch" BM_CReference/csv) cases/s | the floor |
| the same, JSON (\`batch_reference\`) | $(row "$work/batch" BM_CReference/json) | $(rate "$work/batch" BM_CReference/json) cases/s | the floor |
| a sweep of 100,000 steps, original rules (\`sweep_bench\`) | $(row "$work/sweep" BM_Sweep100kOriginal) | $(rate "$work/sweep" BM_Sweep100kOriginal) rows/s | |
| the same, current law, every crossing found | $(row "$work/sweep" BM_Sweep100kCurrent) | $(rate "$work/sweep" BM_Sweep100kCurrent) rows/s | |
| the same as a table, on the processor's cores | $(row "$work/sweep" BM_Sweep100kCurrentTable) | $(rate "$work/sweep" BM_Sweep100kCurrentTable) rows/s | |
| the same, rows written as CSV | $(row "$work/sweep" BM_Sweep100kCurrentCsv) | $(rate "$work/sweep" BM_Sweep100kCurrentCsv) rows/s | |

### Files and the open dialog

| | time |
|---|---|
| opening a 1 GiB case file of blanks (\`case_file_bench\`) | $(row "$work/case_file" BM_ReadSpaces) |
| the same, blanks of mixed kinds | $(row "$work/case_file" BM_ReadMixedBlanks) |
| a save, synced with its directory | $(row "$work/case_file" BM_Save) |
| the open dialog appearing, painted, in a directory of 100,000 files (\`file_dialog_bench\`) | $(row "$work/dialog" BM_OpenDialogAppears) |
| reading and sorting those names | $(row "$work/dialog" BM_ReadDirectory) |
| a typed pattern re-filtering them | $(row "$work/dialog" BM_Refilter) |

### What the floors are

- **Start-up**: \`bench_floor_window\`, a bare Qt Widgets window built in the same tree with
  the same flags and quovel's six Japanese menu titles (from the same menu table, whose objects
  are linked into the floor itself: it opens no library of ours), so that the font fallback
  for them is in the floor too. Both run on the same private Xvfb; the
  instructions are counted from the start to a few seconds after the window is mapped, when
  both are idle. quovel maps no Qt Charts, Qt SVG, Qt Print Support or Qt OpenGL at start: the
  analysis windows are a part of their own, opened the first time the analysis menu is used.
- **The analysis windows**: offscreen, on a described screen of 1920 by 1080 pixels at 96 dpi
  (\`bench/desktop_screen.h\`). The first opening includes loading the part (its library,
  Qt Charts, Qt SVG, Qt Print Support) and the first use of the window's fonts. Its floor is
  that first use alone: every text the opened window shows (labels, buttons, entries, each
  item of a drop-down list, each cell and heading of the table, the headings also in bold, as
  a header measures them), in the font it is shown in, measured and drawn once by Qt into an
  image with no widget, after the same start of the main window. It is the first use of each
  glyph the main window has not drawn, in each style (regular, and for the table bold for the
  best, italic for the original rules' row, bold italic where the two meet): fontconfig
  matching each new face and its fallbacks, FreeType loading, hinting and drawing each glyph.
- **quovel-calc**: \`bench/batch_reference.c\`, the original rules' batch written plainly in C
  with stdio (printf's digits, the shortest that read back found by trying 15, 16 and 17), built
  with the same flags, reading the same cases and writing the same JSON lines and CSV byte for
  byte; each figure is quovel-calc's throughput over it. JSON is also given beside CSV, the
  format with the least to write.

### Reproducing

The start-up script needs \`xvfb\` and \`xdotool\`, the counts \`valgrind\`
(\`scripts/install-deps\`):

    cmake --preset default && cmake --build --preset default
    bench/figures.sh build/default 21 > docs/performance.md   # everything below, some minutes
    bench/startup.sh build/default 21          # start-up alone; a display number after the runs picks the Xvfb display
    build/default/bench/results_bench          # add --cold for the first command without the warm-up
    build/default/bench/engine_bench
    build/default/bench/batch_bench            # QUOVEL_CALC=<another quovel-calc> to compare builds
    build/default/bench/file_dialog_bench      # a number of files may be given first
    build/default/bench/case_file_bench        # QUOVEL_BENCH_MIB=256 for smaller files
    build/default/bench/sweep_bench
    build/default/bench/analysis_bench         # the comparison's refresh, the what-if redraw
    build/default/bench/analysis_open_bench 10 # choosing 税制の比較: first (a process each) and later
    valgrind --tool=callgrind build/default/bench/analysis_open_bench --once   # the openings' counts, one dump each
    build/default/bench/analysis_open_bench --texts | tail -n +2 > texts      # the opening's texts, then their floor:
    valgrind --tool=callgrind build/default/bench/analysis_open_bench --text-floor texts   # --measure: measuring alone
TABLES
