# kb_game's own link list holds only the floors below it.
#   cmake "-DLINKS=<kb_game's LINK_LIBRARIES>" -P check_game_links.cmake
string(REPLACE "," ";" LINKS "${LINKS}")
if(NOT LINKS)
  message(FATAL_ERROR "no link list given")
endif()
foreach(library ${LINKS})
  if(NOT library MATCHES "^kb_(platform|paths)$")
    message(FATAL_ERROR "the game library links ${library}; it may link only kb_platform and kb_paths")
  endif()
endforeach()
message(STATUS "The game links ${LINKS}")
