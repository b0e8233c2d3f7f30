# The libraries of the browser build, from the prefix that
# scripts/build-web-libs.sh fills (KB_WEB_PREFIX).  Included by the top
# CMakeLists.txt under emcmake: defines KB_SDL, and lets find_package find
# zlib, libjpeg and libpng there.
set(KB_WEB_PREFIX "$ENV{HOME}/.cache/klatsboy-web/prefix" CACHE PATH
    "Where scripts/build-web-libs.sh installed the web libraries")
list(APPEND CMAKE_FIND_ROOT_PATH ${KB_WEB_PREFIX})
list(APPEND CMAKE_PREFIX_PATH ${KB_WEB_PREFIX})
set(ZLIB_ROOT ${KB_WEB_PREFIX})

# Named, since emscripten's sysroot holds a config of its own for its port.
set(SDL2_DIR ${KB_WEB_PREFIX}/lib/cmake/SDL2 CACHE PATH "SDL2 of the web libraries" FORCE)
find_package(SDL2 CONFIG REQUIRED)
find_package(SDL2_ttf CONFIG REQUIRED)  # with freetype, found in the prefix
find_package(SDL2_mixer CONFIG REQUIRED)

# Every library by its full path: emcc takes a bare -lSDL2_mixer for its
# own port, which it would download.
add_library(KB_SDL INTERFACE IMPORTED)
target_include_directories(KB_SDL INTERFACE ${KB_WEB_PREFIX}/include ${KB_WEB_PREFIX}/include/SDL2)
target_link_libraries(KB_SDL INTERFACE SDL2_mixer::SDL2_mixer-static SDL2_ttf::SDL2_ttf-static
                      SDL2::SDL2-static)
