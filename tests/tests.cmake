# One GoogleTest executable per subsystem folder under tests/, found by
# glob so that a new test file needs no edit here.
find_package(GTest REQUIRED)
include(GoogleTest)

file(GLOB KB_TEST_DIRS LIST_DIRECTORIES true ${CMAKE_SOURCE_DIR}/tests/*)
foreach(dir ${KB_TEST_DIRS})
  if(IS_DIRECTORY ${dir})
    get_filename_component(sub ${dir} NAME)
    file(GLOB sources CONFIGURE_DEPENDS ${dir}/*.cpp)
    if(sources)
      add_executable(test_${sub} ${sources} ${CMAKE_SOURCE_DIR}/tests/support/no_router.cpp)
      target_link_libraries(test_${sub} PRIVATE kb_core kb_platform_testing GTest::gtest
        GTest::gtest_main PNG::PNG)
      target_compile_definitions(test_${sub} PRIVATE
        KB_SOURCE_DIR="${CMAKE_SOURCE_DIR}" KB_BUILD_DIR="${CMAKE_BINARY_DIR}")
      if(TARGET data)
        add_dependencies(test_${sub} data)
      endif()
      gtest_discover_tests(test_${sub}
        WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
        DISCOVERY_TIMEOUT 60
        PROPERTIES TIMEOUT 300)
    endif()
  endif()
endforeach()

# The data tests read the models' descriptions with an independent INI
# reader, to check the files and not the game's own reader.
if(TARGET test_data)
  pkg_check_modules(INIH REQUIRED IMPORTED_TARGET inih)
  target_link_libraries(test_data PRIVATE PkgConfig::INIH)
endif()

# The floors (KB_FLOORS in the top CMakeLists.txt): includes only go down,
# SDL stays in platform/; the check is itself checked on a planted fault.
string(REPLACE ";" "," kb_floors_arg "${KB_FLOORS}")
add_test(NAME floors_include_only_below
  COMMAND ${CMAKE_COMMAND} -DROOT=${CMAKE_SOURCE_DIR} -DFLOORS=${kb_floors_arg}
          -P ${CMAKE_SOURCE_DIR}/tests/layers/check_layers.cmake)
add_test(NAME floors_check_catches_upward_includes
  COMMAND ${CMAKE_COMMAND} -DCHECK=${CMAKE_SOURCE_DIR}/tests/layers/check_layers.cmake
          -DWORK=${CMAKE_BINARY_DIR}/floors-check -DFLOORS=${kb_floors_arg}
          -P ${CMAKE_SOURCE_DIR}/tests/layers/check_layers_catches.cmake)
# Every tracked source is as clang-format leaves it.
add_test(NAME sources_are_clang_formatted
  COMMAND sh ${CMAKE_SOURCE_DIR}/tests/layers/check_format.sh ${CMAKE_SOURCE_DIR})
# ... and the check fails on a file that is not (outside git, it reads the tree).
add_test(NAME sources_format_check_catches_drift
  COMMAND sh -c "d=${CMAKE_BINARY_DIR}/format-check && rm -rf $d && mkdir -p $d && cp ${CMAKE_SOURCE_DIR}/.clang-format $d/ && printf 'int  f( ){return 1;}\\n' > $d/bad.cpp && ! sh ${CMAKE_SOURCE_DIR}/tests/layers/check_format.sh $d")
# The game library links nothing but the floors below it: no SDL, ENet or
# libav reach the simulation.
add_test(NAME game_links_no_sdl_enet_or_libav
  COMMAND ${CMAKE_COMMAND} "-DLINKS=$<JOIN:$<TARGET_PROPERTY:kb_game,LINK_LIBRARIES>,,>"
          -P ${CMAKE_SOURCE_DIR}/tests/layers/check_game_links.cmake)

# The video tests run kbtool and read its output back with libavformat.
if(TARGET test_video)
  target_link_libraries(test_video PRIVATE kb_video PkgConfig::LIBAV)
  add_dependencies(test_video kbtool)
  # Every shipped demo whole, in both containers: minutes of encoding, so
  # a target of its own rather than part of ctest.
  add_custom_target(video_check
    COMMAND test_video --gtest_also_run_disabled_tests --gtest_filter=*WholeShippedDemos*
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
    DEPENDS test_video kbtool
    USES_TERMINAL)
endif()

# make install and make package (dist/install.cmake): the installed tree,
# the .deb, and their game run headless with a temporary home folder.
foreach(check install package)
  add_test(NAME ${check}_check
    COMMAND ${CMAKE_COMMAND} -DKB_BUILD=${CMAKE_BINARY_DIR} -DKB_SOURCE=${CMAKE_SOURCE_DIR}
            -DWORK=${CMAKE_BINARY_DIR}/${check}-check -P ${CMAKE_SOURCE_DIR}/tests/install/check_${check}.cmake)
  set_tests_properties(${check}_check PROPERTIES RESOURCE_LOCK kb_install TIMEOUT 600)
endforeach()
