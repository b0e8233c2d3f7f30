# Installing like a Linux game: the programs in bin/, the generated data in
# share/klatsboy/baseru (only read by the installed game), the desktop
# entry, icons, AppStream metainfo and man pages; and a .deb made by CPack
# from the same rules.
include(GNUInstallDirs)

set(KB_DATA_DESTINATION ${CMAKE_INSTALL_DATADIR}/klatsboy/baseru)
set(KB_BUILT_DATA ${CMAKE_BINARY_DIR}/baseru)
set(KB_APP_ID org.klatsboy.Klatsboy)

install(TARGETS klatsboy kbtool RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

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
install(FILES ${CMAKE_SOURCE_DIR}/dist/klatsboy.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${CMAKE_SOURCE_DIR}/dist/kbtool.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# make package: a .deb for /usr.  The library dependencies come from
# dpkg-shlibdeps; the fonts are read by path, so they are named here.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME klatsboy)
set(CPACK_PACKAGE_VERSION 0.03~beta)
set(CPACK_PACKAGE_CONTACT "The Klatsboy team <klatsboy@localhost>")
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
set(CPACK_STRIP_FILES ON)
include(CPack)
