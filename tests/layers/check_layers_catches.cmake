# The floor check itself: a game/world file that includes an app/ header,
# a net/ file that includes SDL, and the game's main that includes test-only
# platform code must each make it fail.
#   cmake -DCHECK=<check_layers.cmake> -DWORK=<folder> -DFLOORS=... -P check_layers_catches.cmake
foreach(case "game/world/map.cpp:#include \"app/frame_loop.h\""
             "net/host.cpp:#include <SDL.h>"
             "console/keys.h:#include \"net/net.h\""
             "app/main.cpp:#include \"platform/testing/virtual_pad.h\"")
  string(FIND "${case}" ":" colon)
  string(SUBSTRING "${case}" 0 ${colon} file)
  math(EXPR after "${colon} + 1")
  string(SUBSTRING "${case}" ${after} -1 line)
  file(REMOVE_RECURSE ${WORK})
  file(WRITE ${WORK}/platform/surface.h "#pragma once\n")
  file(WRITE ${WORK}/${file} "#include \"platform/surface.h\"\n${line}\n")
  execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${WORK} -DFLOORS=${FLOORS}
                          -P ${CHECK}
                  RESULT_VARIABLE result OUTPUT_QUIET ERROR_QUIET)
  if(result EQUAL 0)
    message(FATAL_ERROR "the floor check let through ${file}: ${line}")
  endif()
  # The same file with only the allowed include passes.
  file(WRITE ${WORK}/${file} "#include \"platform/surface.h\"\n")
  execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${WORK} -DFLOORS=${FLOORS}
                          -P ${CHECK}
                  RESULT_VARIABLE result OUTPUT_QUIET ERROR_QUIET)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "the floor check refused an allowed include in ${file}")
  endif()
endforeach()
file(REMOVE_RECURSE ${WORK})
message(STATUS "The floor check catches upward, SDL and test-only includes")
