# SPDX-License-Identifier: GPL-3.0-or-later
# What the desktop and software centres read agrees: the desktop entry's and the AppStream
# metadata's names, the case file's type in the entry, the metadata and the MIME package, and
# each icon's size and its folder's. cmake -DPACKAGING=<packaging folder> -DICON32=<32 px
# icon> -DSIZES=<sizes> -P this file.
cmake_minimum_required(VERSION 3.25)
set(id io.github.quovel.Quovel)
file(READ "${PACKAGING}/${id}.desktop" entry)
file(READ "${PACKAGING}/${id}.metainfo.xml" metainfo)
file(READ "${PACKAGING}/mime/${id}.xml" mime)

function(expect what got want)
  if(NOT got STREQUAL want)
    message(SEND_ERROR "${what}: \"${got}\", expected \"${want}\"")
  endif()
endfunction()

function(entry_key key out)
  string(REGEX MATCH "\n${key}=([^\n]*)" found "\n${entry}")
  set(${out} "${CMAKE_MATCH_1}" PARENT_SCOPE)
endfunction()

entry_key("Name" name)
entry_key("Name\\[ja\\]" name_ja)
string(REGEX MATCH "<name>([^<]*)</name>" found "${metainfo}")
expect("AppStream name" "${CMAKE_MATCH_1}" "${name}")
string(REGEX MATCH "<name xml:lang=\"ja\">([^<]*)</name>" found "${metainfo}")
expect("AppStream Japanese name" "${CMAKE_MATCH_1}" "${name_ja}")

string(REGEX MATCH "<mime-type type=\"([^\"]*)\"" found "${mime}")
set(type "${CMAKE_MATCH_1}")
expect("MIME type" "${type}" "application/x-quovel-case")
string(REGEX MATCH "<glob pattern=\"([^\"]*)\"" found "${mime}")
expect("MIME glob" "${CMAKE_MATCH_1}" "*.kjy")
entry_key("MimeType" entry_types)
expect("desktop entry MimeType" "${entry_types}" "${type};")
string(REGEX MATCH "<mediatype>([^<]*)</mediatype>" found "${metainfo}")
expect("AppStream mediatype" "${CMAKE_MATCH_1}" "${type}")
entry_key("Exec" exec)
expect("desktop entry Exec" "${exec}" "quovel %f")

foreach(size IN LISTS SIZES)
  set(icon "${PACKAGING}/icons/hicolor/${size}x${size}/apps/quovel.png")
  if(size EQUAL 32)
    set(icon "${ICON32}")
  endif()
  file(READ "${icon}" header OFFSET 16 LIMIT 8 HEX)
  string(SUBSTRING "${header}" 0 8 w)
  string(SUBSTRING "${header}" 8 8 h)
  math(EXPR width "0x${w}")
  math(EXPR height "0x${h}")
  expect("${icon}" "${width}x${height}" "${size}x${size}")
endforeach()
