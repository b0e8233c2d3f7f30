# The game as a web page: klatsboy.html (+ .js, .wasm, .data).  Included by
# the top CMakeLists.txt under emcmake after the klatsboy target exists.
#
# The data is made by the native build's kbgen and kbtool (KB_NATIVE_BUILD,
# a configured desktop build folder) into this build's baseru/, then packed
# into klatsboy.data with the fonts the game draws its texts with.
set(KB_NATIVE_BUILD "${CMAKE_SOURCE_DIR}/build" CACHE PATH
    "Desktop build folder whose kbgen and kbtool make the data")
set(KB_FONT_DIR /usr/share/fonts/truetype/liberation)

add_custom_target(web_data
  COMMAND ${KB_NATIVE_BUILD}/kbgen --out ${CMAKE_BINARY_DIR}/baseru --icons ${CMAKE_BINARY_DIR}/icons
  COMMAND ${CMAKE_COMMAND} -DKBTOOL=${KB_NATIVE_BUILD}/kbtool -DSRC=${CMAKE_SOURCE_DIR}/baseru
          -DOUT=${CMAKE_BINARY_DIR}/baseru -P ${CMAKE_SOURCE_DIR}/tools/build_data.cmake
  COMMENT "Generating the page's game data into baseru/"
  VERBATIM)
add_dependencies(klatsboy web_data)

set(KB_PAGE_FILES ${CMAKE_SOURCE_DIR}/web/shell.html ${CMAKE_SOURCE_DIR}/web/page.js
    ${CMAKE_SOURCE_DIR}/web/audio_functions.json)
set_target_properties(klatsboy PROPERTIES SUFFIX ".html" LINK_DEPENDS "${KB_PAGE_FILES}")
# SHELL: keeps the repeated option, which CMake would otherwise fold.
set(KB_PRELOAD "SHELL:--preload-file ${CMAKE_BINARY_DIR}/baseru@/baseru")
foreach(face Mono Sans Serif)
  foreach(weight Regular Bold)
    set(font ${KB_FONT_DIR}/Liberation${face}-${weight}.ttf)
    list(APPEND KB_PRELOAD "SHELL:--preload-file ${font}@${font}")
  endforeach()
endforeach()

target_link_options(klatsboy PRIVATE
  ${KB_PRELOAD}
  "SHELL:--shell-file ${CMAKE_SOURCE_DIR}/web/shell.html"
  "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/web/page.js"
  -lidbfs.js
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=64MB
  -sMINIFY_HTML=0
  -sFORCE_FILESYSTEM=1
  # SDL's audio resumes the page's audio context on the first key or
  # click (browsers start it suspended) through the two functions of
  # audio_functions.json (a file: their names begin with $).
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/web/audio_functions.json
  "-sEXPORTED_FUNCTIONS=['_main','_malloc','_free']"
  "-sEXPORTED_RUNTIME_METHODS=['ccall','cwrap','FS','UTF8ToString']")
