# SPDX-License-Identifier: GPL-3.0-or-later
# quovel-calc's figures for the return (--format return, return-json, --pdf-return):
# cmake -DCALC=<program> -DCHECK=<check> -DWORK=<dir> -P this file.
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
set(reduced 0 70000 0 2500 0)              # the published 4,831.4
set(replacement 0 100000 10000 5000 70000) # 25,500 taxed now

function(run want)
  execute_process(COMMAND "${CMAKE_COMMAND}" -E env LANG=ja_JP.UTF-8 --unset=LC_ALL --unset=LANGUAGE
                          "${CALC}" ${ARGN} RESULT_VARIABLE got OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT got EQUAL want)
    message(SEND_ERROR "quovel-calc ${ARGN}: exit status ${got}, expected ${want}\n${err}")
  endif()
  set(stdout_text "${out}" PARENT_SCOPE)
  set(stderr_text "${err}" PARENT_SCOPE)
endfunction()

function(expect text pattern)
  if(NOT text MATCHES "${pattern}")
    message(SEND_ERROR "'${pattern}' not found in:\n${text}")
  endif()
endfunction()

# The yen of the line with that key in a part of the JSON.
function(json_line json part key out)
  string(JSON count LENGTH "${json}" ${part} lines)
  math(EXPR last "${count} - 1")
  foreach(i RANGE ${last})
    string(JSON k GET "${json}" ${part} lines ${i} key)
    if(k STREQUAL key)
      string(JSON value ERROR_VARIABLE missing GET "${json}" ${part} lines ${i} yen)
      if(missing)
        string(JSON value GET "${json}" ${part} lines ${i} text)
      endif()
      set(${out} "${value}" PARENT_SCOPE)
      return()
    endif()
  endforeach()
  message(SEND_ERROR "no line ${part}.${key}")
endfunction()

function(expect_lines json part)
  set(pairs ${ARGN})
  list(LENGTH pairs n)
  math(EXPR last "${n} - 1")
  foreach(i RANGE 0 ${last} 2)
    math(EXPR j "${i} + 1")
    list(GET pairs ${i} key)
    list(GET pairs ${j} want)
    json_line("${json}" ${part} ${key} got)
    if(NOT got STREQUAL want)
      message(SEND_ERROR "${part}.${key}: ${got}, expected ${want}")
    endif()
  endforeach()
endfunction()

if(CHECK STREQUAL "figures")
  # The reduced-rate example, best by default: 34,000 taxable and 4,831,400 yen in 軽課分.
  run(0 --rules 2026 --format return-json ${reduced})
  set(json "${stdout_text}")
  string(JSON regime GET "${json}" regime)
  string(JSON section GET "${json}" section)
  string(JSON first GET "${json}" provisions 0)
  string(JSON second GET "${json}" provisions 1)
  if(NOT regime STREQUAL "ReducedRate" OR NOT section STREQUAL "LongTermReduced" OR NOT first STREQUAL "措法31条の3"
     OR NOT second STREQUAL "措法35条1項")
    message(SEND_ERROR "regime ${regime}, section ${section}, provisions ${first} ${second}")
  endif()
  expect_lines("${json}" statement revenue 70000000 cost 3500000 expenses 2500000 gain 64000000
               specialDeduction 30000000 taxableGain 34000000)
  expect_lines("${json}" schedule section "長期譲渡 軽課分" scheduleRevenue 70000000 scheduleIncome 34000000
               provisions "措法31条の3、措法35条1項" taxableAmount 34000000 incomeTax 3400000
               reconstructionSurtax 71400 incomeTaxWithSurtax 3471400 residentTax 1360000 tax 4831400)
  # The same figures in the table, with separators.
  run(0 --rules 2026 --format return ${reduced})
  expect("${stdout_text}" "長期譲渡 軽課分")
  expect("${stdout_text}" "課税される所得金額（1,000円未満切捨て） +34,000,000\n")
  expect("${stdout_text}" "税額の合計 +4,831,400\n")
  expect("${stdout_text}" "申告書や内訳書そのものではなく")
  # The replacement example: revenue part 30,000, its cost 4,500, gain 25,500, 措法36条の2.
  run(0 --rules 2026 --format return-json --regime Replacement ${replacement})
  set(json "${stdout_text}")
  expect_lines("${json}" statement replacementPrice 70000000 revenuePart 30000000 costPart 4500000
               replacementGain 25500000)
  expect_lines("${json}" schedule section "長期譲渡 一般分" scheduleRevenue 30000000 provisions "措法36条の2"
               taxableAmount 25500000 tax 5180300)
  # English keeps the printed names beside its own.
  execute_process(COMMAND "${CMAKE_COMMAND}" -E env LANG=en_US.UTF-8 --unset=LC_ALL --unset=LANGUAGE
                          "${CALC}" --rules 2026 --format return ${reduced} OUTPUT_VARIABLE english)
  expect("${english}" "^Figures for the return: reduced rate")
  expect("${english}" "税額の合計 \\(total tax\\) +4,831,400\n")
  # A case file gives what its texts give.
  file(WRITE "${WORK}/reduced.kjy" "0\n70000\n0\n2500\n0\n")
  run(0 --rules 2026 --format return --case "${WORK}/reduced.kjy")
  run(0 --rules 2026 --format return ${reduced})
  set(from_texts "${stdout_text}")
  run(0 --rules 2026 --format return --case "${WORK}/reduced.kjy")
  if(NOT stdout_text STREQUAL from_texts)
    message(SEND_ERROR "--case differs from the texts:\n${stdout_text}")
  endif()
elseif(CHECK STREQUAL "refusals")
  # The original rules have no return; nor does a batch, a picture or a regime that does not apply.
  foreach(args "--format;return" "--format;return-json" "--rules;original;--format;return")
    run(2 ${args} ${reduced})
    expect("${stderr_text}" "need today's law")
  endforeach()
  run(2 --rules 2026 --format return --batch)
  expect("${stderr_text}" "go with five texts or --case")
  run(2 --rules 2026 --format return --pdf "${WORK}/r.pdf" ${reduced})
  expect("${stderr_text}" "do not go with --sweep, --pdf or --png")
  run(2 --rules 2026 --format return --regime Cheapest ${reduced})
  expect("${stderr_text}" "unknown regime \"Cheapest\"; use ShortTerm\\|LongTerm\\|ReducedRate\\|Replacement")
  run(2 --rules 2026 --regime ReducedRate ${reduced})
  expect("${stderr_text}" "--regime goes with --format return or return-json")
  run(2 --rules 2026 --format return --acquired 2021-01-01 --sold 2026-06-30 --regime ReducedRate ${reduced})
  expect("${stderr_text}" "^quovel-calc: reduced rate does not apply: held 10 years or less at 1 January\n$")
  if(NOT stdout_text STREQUAL "")
    message(SEND_ERROR "a refusal printed figures:\n${stdout_text}")
  endif()
  # Held 5 years: the best applicable regime is the short-term one.
  run(0 --rules 2026 --format return-json --acquired 2021-01-01 --sold 2026-06-30 ${reduced})
  string(JSON regime GET "${stdout_text}" regime)
  if(NOT regime STREQUAL "ShortTerm")
    message(SEND_ERROR "best applicable: ${regime}")
  endif()
else()
  message(FATAL_ERROR "unknown check ${CHECK}")
endif()
