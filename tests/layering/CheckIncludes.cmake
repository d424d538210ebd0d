# Checks the includes of the program's folders against their order, lowest first:
#   platform < records < datastore < devicelink, fileexchange < widgets < pages < app
# A folder includes its own headers and those of folders below it; devicelink and fileexchange
# sit side by side and do not include each other. platform, records, datastore, devicelink and
# fileexchange include no Qt, neither directly nor through platform/qt (the Qt side of the
# platform). tools/, tests/ and bench/ stand outside the order: they may include anything, and
# no folder of the program includes them.
#
#   cmake -DROOT=<source folder> -P CheckIncludes.cmake
#       prints every include that breaks the order and fails when there is one;
#   cmake -DROOT=<folder> -DEXPECTED=<file> -P CheckIncludes.cmake
#       fails unless the breaks found are exactly the lines of <file> ("file: include").

cmake_minimum_required(VERSION 3.25)

if(NOT ROOT)
  message(FATAL_ERROR "CheckIncludes: ROOT is not set")
endif()
get_filename_component(ROOT "${ROOT}" ABSOLUTE)

# Each layered folder with its rank and whether it may include Qt. platform/qt precedes
# platform so that the longer prefix is matched first.
set(layer_names platform/qt platform records datastore devicelink fileexchange widgets pages app)
set(rank_platform/qt 0)
set(rank_platform 0)
set(rank_records 1)
set(rank_datastore 2)
set(rank_devicelink 3)
set(rank_fileexchange 3)
set(rank_widgets 4)
set(rank_pages 5)
set(rank_app 6)
set(qt_free platform records datastore devicelink fileexchange)
set(outside_names tools tests bench)

# The layer (or outside folder) a path relative to ROOT lies in; empty when none.
function(layer_of path out)
  foreach(name IN LISTS layer_names outside_names)
    if(path MATCHES "^${name}/")
      set(${out} ${name} PARENT_SCOPE)
      return()
    endif()
  endforeach()
  set(${out} "" PARENT_SCOPE)
endfunction()

set(breaks "")
foreach(layer IN LISTS layer_names)
  if(NOT IS_DIRECTORY "${ROOT}/${layer}")
    continue()
  endif()
  file(GLOB_RECURSE sources RELATIVE "${ROOT}" "${ROOT}/${layer}/*.h" "${ROOT}/${layer}/*.hpp"
       "${ROOT}/${layer}/*.cpp" "${ROOT}/${layer}/*.cc")
  foreach(source IN LISTS sources)
    layer_of("${source}" own)
    if(NOT own STREQUAL layer)
      continue() # platform/qt's files, when platform is scanned
    endif()
    get_filename_component(source_dir "${source}" DIRECTORY)
    file(STRINGS "${ROOT}/${source}" lines REGEX "^[ \t]*#[ \t]*include")
    foreach(line IN LISTS lines)
      if(NOT line MATCHES "^[ \t]*#[ \t]*include[ \t]*([<\"])([^>\"]+)[>\"]")
        continue()
      endif()
      set(included "${CMAKE_MATCH_2}")
      set(why "")
      if(CMAKE_MATCH_1 STREQUAL "<")
        set(shown "<${included}>")
        if(included MATCHES "^Q" AND own IN_LIST qt_free)
          set(why "${own} includes no Qt")
        endif()
      else()
        set(shown "\"${included}\"")
        # The program's includes name their folder from ROOT; a bare name is a neighbour.
        layer_of("${included}" target)
        if(target STREQUAL "" AND EXISTS "${ROOT}/${source_dir}/${included}")
          file(RELATIVE_PATH resolved "${ROOT}" "${ROOT}/${source_dir}/${included}")
          layer_of("${resolved}" target)
        endif()
        if(target STREQUAL "" OR target STREQUAL own)
          # a header that is not the program's, or the folder's own
        elseif(target IN_LIST outside_names)
          set(why "no folder of the program includes ${target}/")
        elseif(target STREQUAL "platform/qt" AND own IN_LIST qt_free)
          set(why "${own} includes no Qt, and platform/qt brings it")
        elseif(rank_${target} GREATER rank_${own})
          set(why "${own} lies below ${target}")
        elseif(rank_${target} EQUAL rank_${own} AND NOT own MATCHES "^platform")
          set(why "${own} and ${target} sit side by side")
        endif()
      endif()
      if(NOT why STREQUAL "")
        list(APPEND breaks "${source}: ${included}")
        message("${source}: includes ${shown}: ${why}")
      endif()
    endforeach()
  endforeach()
endforeach()

if(EXPECTED)
  file(STRINGS "${EXPECTED}" expected REGEX ".")
  list(SORT expected)
  list(SORT breaks)
  if(NOT breaks STREQUAL expected)
    string(REPLACE ";" "\n  " found_text "${breaks}")
    string(REPLACE ";" "\n  " expected_text "${expected}")
    message(FATAL_ERROR "CheckIncludes: found\n  ${found_text}\nexpected\n  ${expected_text}")
  endif()
  list(LENGTH breaks count)
  message("CheckIncludes: the ${count} expected breaks were found")
elseif(breaks)
  list(LENGTH breaks count)
  message(FATAL_ERROR "CheckIncludes: ${count} includes break the order of the folders")
else()
  message("CheckIncludes: every include keeps the order of the folders")
endif()
