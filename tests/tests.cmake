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
      add_executable(test_${sub} ${sources})
      target_link_libraries(test_${sub} PRIVATE kb_core GTest::gtest GTest::gtest_main PNG::PNG)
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

# No file outside platform/ may include an SDL header.
add_test(NAME sdl_stays_in_platform
  COMMAND ${CMAKE_COMMAND} -DROOT=${CMAKE_SOURCE_DIR} -P ${CMAKE_SOURCE_DIR}/tests/check_sdl_includes.cmake)

# make install and make package (dist/install.cmake): the installed tree,
# the .deb, and their game run headless with a temporary home folder.
foreach(check install package)
  add_test(NAME ${check}_check
    COMMAND ${CMAKE_COMMAND} -DKB_BUILD=${CMAKE_BINARY_DIR} -DKB_SOURCE=${CMAKE_SOURCE_DIR}
            -DWORK=${CMAKE_BINARY_DIR}/${check}-check -P ${CMAKE_SOURCE_DIR}/tests/install/check_${check}.cmake)
  set_tests_properties(${check}_check PROPERTIES RESOURCE_LOCK kb_install TIMEOUT 600)
endforeach()
