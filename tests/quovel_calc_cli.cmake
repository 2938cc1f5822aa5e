# Runs the quovel-calc program: cmake -DCALC=<program> -DCHECK=<check> -DWORK=<dir> -P this file.
cmake_minimum_required(VERSION 3.25)
file(MAKE_DIRECTORY "${WORK}")
set(first 8000 120000 30000 4000 80000)

function(expect_status want)
  execute_process(COMMAND "${CALC}" ${ARGN} RESULT_VARIABLE got OUTPUT_QUIET ERROR_VARIABLE err)
  if(NOT got EQUAL want)
    message(SEND_ERROR "quovel-calc ${ARGN}: exit status ${got}, expected ${want}\n${err}")
  endif()
  set(stderr_text "${err}" PARENT_SCOPE)
endfunction()

function(expect_stderr pattern)
  if(NOT stderr_text MATCHES "${pattern}")
    message(SEND_ERROR "stderr does not match '${pattern}':\n${stderr_text}")
  endif()
endfunction()

# The single form's output for each line of five tab-separated texts in the list named.
function(single_outputs format out_var list_name)
  set(all "")
  foreach(line IN LISTS ${list_name})
    string(REPLACE "\t" ";" texts "${line}")
    list(LENGTH texts n)
    foreach(i RANGE 4)
      set(t${i} "")
      if(i LESS n)
        list(GET texts ${i} t${i})
      endif()
    endforeach()
    execute_process(COMMAND "${CALC}" --format ${format} -- "${t0}" "${t1}" "${t2}" "${t3}" "${t4}"
                    RESULT_VARIABLE status OUTPUT_VARIABLE out)
    if(NOT status EQUAL 0)
      message(SEND_ERROR "single case '${line}' failed with ${status}")
    endif()
    string(APPEND all "${out}")
  endforeach()
  set(${out_var} "${all}" PARENT_SCOPE)
endfunction()

if(CHECK STREQUAL "exit_status")
  expect_status(0 ${first})
  expect_status(0 --format csv 0 1000 -5 2000 -0)  # a negative amount is a text, not an option
  expect_status(0 --format=json -- 1 - 3 4 5)
  expect_status(2)
  expect_stderr("expected 5 texts, got 0.*Usage:")
  expect_status(2 1 2 3 4)
  expect_status(2 1 2 3 4 5 6)
  expect_status(2 --format xml ${first})
  expect_stderr("unknown format \"xml\"")
  expect_status(2 --frobnicate ${first})
  expect_status(2 --batch 1)
  expect_stderr("--batch takes no texts")
  expect_status(2 8000 12345678 30000 4000 80000)
  expect_stderr("text 2 \\(\"12345678\"\\) is 8 bytes in code page 932")
  expect_status(2 8000 120000 30000 4000 １２３４)
  expect_stderr("text 5 .* is 8 bytes")
  expect_status(2 8000 120000 € 4000 80000)
  expect_stderr("text 3 \\(\"€\"\\) holds a character that code page 932 cannot encode")
  expect_status(0 --help)

  file(WRITE "${WORK}/bad.tsv" "1\t2\t3\t4\t5\n1\t12345678\n")
  execute_process(COMMAND "${CALC}" --batch --format json INPUT_FILE "${WORK}/bad.tsv"
                  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL 1 OR NOT err MATCHES "line 2: text 2" OR NOT out MATCHES "\n{\"error\":\"text 2 ")
    message(SEND_ERROR "bad batch line: status ${status}\n${out}\n${err}")
  endif()

  if(EXISTS /dev/full)
    execute_process(COMMAND "${CALC}" ${first} OUTPUT_FILE /dev/full RESULT_VARIABLE status ERROR_VARIABLE err)
    if(NOT status EQUAL 1 OR NOT err MATCHES "cannot write")
      message(SEND_ERROR "a full disk was not reported: status ${status}, ${err}")
    endif()
  endif()

elseif(CHECK STREQUAL "first_example")
  execute_process(COMMAND "${CALC}" --format json ${first} RESULT_VARIABLE status OUTPUT_VARIABLE out)
  string(JSON count LENGTH "${out}" scenarios)
  string(JSON tax GET "${out}" scenarios 0 tax)
  string(JSON net GET "${out}" scenarios 0 netProceeds)
  string(JSON gain GET "${out}" scenarios 3 gain)
  string(JSON cell GET "${out}" scenarios 0 cells 4)
  string(JSON echoed GET "${out}" preconditions 4)
  string(REGEX MATCHALL "\n" newlines "${out}")
  list(LENGTH newlines lineCount)
  if(NOT status EQUAL 0 OR NOT count EQUAL 4 OR NOT tax STREQUAL "38142.5" OR NOT net STREQUAL "77857.5"
     OR NOT gain STREQUAL "28666.666666666668" OR NOT cell STREQUAL "77858" OR NOT echoed STREQUAL "80000"
     OR NOT lineCount EQUAL 1)
    message(SEND_ERROR "first example:\n${out}")
  endif()

elseif(CHECK STREQUAL "batch_agrees")
  set(cases
    "8000\t120000\t30000\t4000\t80000"
    "20000\t200000\t10000\t5000\t250000"
    "0\t10000\t8000\t1000\t0"
    "0\t1\t9999999\t9999999\t9999999"
    "-5\tabc\t１２３\t12abc\t ７"
    "1\t2"
    "")
  string(REPLACE ";" "\n" input "${cases}")
  file(WRITE "${WORK}/cases.tsv" "${input}\n")
  foreach(format json csv)
    execute_process(COMMAND "${CALC}" --batch --format ${format} INPUT_FILE "${WORK}/cases.tsv"
                    RESULT_VARIABLE status OUTPUT_VARIABLE batch)
    single_outputs(${format} single cases)
    if(format STREQUAL "csv")
      # Drop the batch's header and case column, and the single cases' headers.
      string(REGEX REPLACE "^case,[^\n]*\n" "" batch "${batch}")
      string(REGEX REPLACE "(^|\n)[0-9]+," "\\1" batch "${batch}")
      string(REGEX REPLACE "scenario,[^\n]*\n" "" single "${single}")
    endif()
    string(REGEX MATCHALL "\n" newlines "${batch}")
    list(LENGTH newlines lineCount)
    list(LENGTH cases caseCount)
    if(format STREQUAL "csv")
      math(EXPR caseCount "${caseCount} * 4")
    endif()
    if(NOT status EQUAL 0 OR NOT lineCount EQUAL caseCount OR NOT batch STREQUAL single)
      message(SEND_ERROR "batch ${format} (status ${status}) differs from the single cases:\n${batch}\n---\n${single}")
    endif()
  endforeach()

else()
  message(FATAL_ERROR "unknown CHECK '${CHECK}'")
endif()
