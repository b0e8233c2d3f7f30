# libFuzzer targets: one executable per fuzz/fuzz_*.cpp, built with clang.
# The game's libraries get coverage instrumentation too, or the fuzzers
# would only see their own harness.
foreach(library kb_platform kb_paths kb_game kb_console kb_net kb_core)
  target_compile_options(${library} PRIVATE -fsanitize=fuzzer-no-link
    -fsanitize-coverage-ignorelist=${CMAKE_SOURCE_DIR}/fuzz/coverage_ignore.txt)
endforeach()
file(GLOB KB_FUZZ_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/fuzz/fuzz_*.cpp)
foreach(source ${KB_FUZZ_SOURCES})
  get_filename_component(name ${source} NAME_WE)
  add_executable(${name} ${source})
  target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_libraries(${name} PRIVATE kb_core)
endforeach()
