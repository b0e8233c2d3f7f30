# Benchmarks (Google Benchmark): one executable from every bench/*.cpp.
find_package(benchmark REQUIRED)
file(GLOB KB_BENCH_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/bench/*.cpp)
if(KB_BENCH_SOURCES)
  add_executable(kb_bench ${KB_BENCH_SOURCES})
  target_link_libraries(kb_bench PRIVATE kb_core kb_platform_testing benchmark::benchmark)
  target_compile_definitions(kb_bench PRIVATE KB_BUILD_DIR="${CMAKE_BINARY_DIR}")
endif()
