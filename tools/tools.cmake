# kbtool: the headless tool (runner, map tool, demo tool, data sheets).
file(GLOB KBTOOL_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tools/kbtool/*.cpp)
add_executable(kbtool ${KBTOOL_SOURCES})
target_link_libraries(kbtool PRIVATE kb_core kb_video PNG::PNG)

# kbgen: generates the game data (pictures, sounds, texture, models) into
# baseru/ beside the executable.  Deterministic: same bytes every build.
file(GLOB KBGEN_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tools/gen/*.cpp)
if(KBGEN_SOURCES)
  add_executable(kbgen ${KBGEN_SOURCES})
  target_link_libraries(kbgen PRIVATE kb_platform JPEG::JPEG)
  target_include_directories(kbgen PRIVATE ${CMAKE_SOURCE_DIR})
  add_custom_target(data ALL
    COMMAND kbgen --out ${CMAKE_BINARY_DIR}/baseru --icons ${CMAKE_BINARY_DIR}/icons
    COMMAND ${CMAKE_COMMAND} -DKBTOOL=$<TARGET_FILE:kbtool>
            -DSRC=${CMAKE_SOURCE_DIR}/baseru -DOUT=${CMAKE_BINARY_DIR}/baseru
            -P ${CMAKE_SOURCE_DIR}/tools/build_data.cmake
    DEPENDS kbgen kbtool
    COMMENT "Generating game data into baseru/"
    VERBATIM)
endif()

# kbmapgen: writes the shipped maps' sources into baseru/maps; run by hand,
# its output is committed (see docs/maps.md).
file(GLOB KBMAPGEN_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tools/mapgen/*.cpp)
add_executable(kbmapgen ${KBMAPGEN_SOURCES} ${CMAKE_SOURCE_DIR}/tools/kbtool/map_png.cpp)
target_link_libraries(kbmapgen PRIVATE kb_core PNG::PNG)
