# Installing like a Debian game: the game and kbtool in games/, the
# generated data in share/klatsboy/baseru (only read by the installed game;
# both programs find it from their own folder), the desktop entry, icons,
# AppStream metainfo, compressed man pages, the licence and changelog; and a
# .deb made by CPack from the same rules, the same bytes at every build.
include(GNUInstallDirs)

# The package's version and maintainer are those of the changelog's latest
# entry: "klatsboy (<version>) ..." and " -- <maintainer>  <date>".
file(STRINGS ${CMAKE_SOURCE_DIR}/dist/changelog KB_CHANGELOG)
list(GET KB_CHANGELOG 0 KB_CHANGELOG_HEAD)
string(REGEX REPLACE "^klatsboy \\(([^)]+)\\).*" "\\1" KB_PACKAGE_VERSION "${KB_CHANGELOG_HEAD}")
list(FILTER KB_CHANGELOG INCLUDE REGEX "^ -- ")
list(GET KB_CHANGELOG 0 KB_CHANGELOG_TRAILER)
string(REGEX REPLACE "^ -- (.*>)  .*" "\\1" KB_PACKAGE_MAINTAINER "${KB_CHANGELOG_TRAILER}")

set(KB_DATA_DESTINATION ${CMAKE_INSTALL_DATADIR}/klatsboy/baseru)
set(KB_BUILT_DATA ${CMAKE_BINARY_DIR}/baseru)
set(KB_APP_ID org.klatsboy.Klatsboy)

install(TARGETS klatsboy kbtool RUNTIME DESTINATION games)
# Stripped as Debian strips them: no symbols, no compiler notes.
foreach(program games/klatsboy games/kbtool)
  install(CODE "execute_process(COMMAND ${CMAKE_STRIP} --remove-section=.comment
    --remove-section=.note --strip-unneeded \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${program}\"
    COMMAND_ERROR_IS_FATAL ANY)")
endforeach()

# The shipped data only: the build folder's baseru/ is also where a
# developer plays, so its config.cfg, conlog.txt and recorded demos stay out.
install(DIRECTORY ${KB_BUILT_DATA}/system ${KB_BUILT_DATA}/models
        DESTINATION ${KB_DATA_DESTINATION})
file(GLOB KB_MAP_SOURCES ${CMAKE_SOURCE_DIR}/baseru/maps/*.txt)
foreach(source ${KB_MAP_SOURCES})
  get_filename_component(name ${source} NAME_WE)
  install(FILES ${KB_BUILT_DATA}/maps/${name}.kmp DESTINATION ${KB_DATA_DESTINATION}/maps)
endforeach()
file(GLOB KB_SHIPPED_DEMOS ${CMAKE_SOURCE_DIR}/baseru/demos/*.kdm)
install(FILES ${KB_SHIPPED_DEMOS} DESTINATION ${KB_DATA_DESTINATION}/demos)
file(GLOB KB_SHIPPED_SCRIPTS ${CMAKE_SOURCE_DIR}/baseru/*.cfg)
install(FILES ${KB_SHIPPED_SCRIPTS} DESTINATION ${KB_DATA_DESTINATION})

install(DIRECTORY ${CMAKE_BINARY_DIR}/icons/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
install(FILES ${CMAKE_SOURCE_DIR}/dist/${KB_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/dist/${KB_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# Man pages and the changelog compressed as Debian ships them (the target
# dist_files): gzip -9n keeps no name and no time, so the bytes depend on
# the text alone.
set(KB_GZIPPED "")
foreach(entry klatsboy.6:${CMAKE_INSTALL_MANDIR}/man6 kbtool.1:${CMAKE_INSTALL_MANDIR}/man1
              changelog:${CMAKE_INSTALL_DOCDIR})
  string(REPLACE ":" ";" entry ${entry})
  list(GET entry 0 name)
  list(GET entry 1 destination)
  set(gzipped ${CMAKE_BINARY_DIR}/dist/${name}.gz)
  add_custom_command(OUTPUT ${gzipped}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/dist
    COMMAND sh -c "gzip -9n < \"$1\" > \"$2\"" gzip ${CMAKE_SOURCE_DIR}/dist/${name} ${gzipped}
    DEPENDS ${CMAKE_SOURCE_DIR}/dist/${name} VERBATIM)
  list(APPEND KB_GZIPPED ${gzipped})
  install(FILES ${gzipped} DESTINATION ${destination})
endforeach()
add_custom_target(dist_files ALL DEPENDS ${KB_GZIPPED})
install(FILES ${CMAKE_SOURCE_DIR}/dist/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})

# make package: a .deb for /usr.  The library dependencies come from
# dpkg-shlibdeps; the fonts are read by path, so they are named here.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME klatsboy)
set(CPACK_PACKAGE_VERSION ${KB_PACKAGE_VERSION})
set(CPACK_PACKAGE_CONTACT "${KB_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "top-down deathmatch for two players on one screen")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "Two players share one screen, one keyboard and a mouse and fight over maps\n"
    "seen from above with ten weapons.  A bot can drive player 1, a console\n"
    "takes commands and scripts, and matches are recorded to demos.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation")
set(CPACK_KB_SOURCE_DIR ${CMAKE_SOURCE_DIR})
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_SOURCE_DIR}/dist/package_time.cmake)
include(CPack)
