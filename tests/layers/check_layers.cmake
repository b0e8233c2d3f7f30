# The floors of the source tree: every source file of a floor includes only
# headers of its own floor and the floors below it, no file outside
# platform/ includes an SDL header, and none of the game's includes the
# test-only platform/testing/.
#   cmake -DROOT=<source tree> -DFLOORS=platform,paths,...,tools -P check_layers.cmake
# FLOORS comes from the top CMakeLists.txt, bottom floor first.
string(REPLACE "," ";" FLOORS "${FLOORS}")
set(offenders "")
list(LENGTH FLOORS floor_count)
math(EXPR last "${floor_count} - 1")
foreach(level RANGE ${last})
  list(GET FLOORS ${level} floor)
  file(GLOB_RECURSE sources ${ROOT}/${floor}/*.h ${ROOT}/${floor}/*.cpp)
  foreach(f ${sources})
    file(RELATIVE_PATH relative ${ROOT} ${f})
    file(STRINGS ${f} includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
    foreach(line ${includes})
      if(line MATCHES "[<\"]SDL" AND NOT floor STREQUAL "platform")
        list(APPEND offenders "${f}: ${line} (SDL stays in platform/)")
      endif()
      # platform/testing/ is linked only into tests and benchmarks.
      if(line MATCHES "\"platform/testing/" AND NOT relative MATCHES "^platform/testing/")
        list(APPEND offenders "${f}: ${line} (platform/testing/ is for tests and benchmarks)")
      endif()
      if(line MATCHES "\"([a-z_]+)/")
        list(FIND FLOORS ${CMAKE_MATCH_1} included_level)
        if(included_level GREATER level)
          list(APPEND offenders "${f}: ${line} (${floor}/ stands below ${CMAKE_MATCH_1}/)")
        endif()
      endif()
    endforeach()
  endforeach()
endforeach()
# Tests, benchmarks and fuzzers stand above every floor, but SDL stays in
# platform/ for them too.
file(GLOB_RECURSE sources ${ROOT}/tests/*.h ${ROOT}/tests/*.cpp ${ROOT}/bench/*.h ${ROOT}/bench/*.cpp
     ${ROOT}/fuzz/*.h ${ROOT}/fuzz/*.cpp)
foreach(f ${sources})
  file(STRINGS ${f} hits REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]SDL")
  if(hits)
    list(APPEND offenders "${f}: ${hits} (SDL stays in platform/)")
  endif()
endforeach()
if(offenders)
  list(JOIN offenders "\n  " text)
  message(FATAL_ERROR "Includes against the floors:\n  ${text}")
endif()
message(STATUS "Every folder includes only the floors below it")
