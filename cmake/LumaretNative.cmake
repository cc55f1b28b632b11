# Native build: the portable core, its unit tests and the benchmarks.

add_subdirectory(${LUMARET_TESTS_DIR}/posix ${CMAKE_BINARY_DIR}/posix)

find_package(GTest REQUIRED)
enable_testing()
lumaret_glob(unit_test_sources ${LUMARET_TESTS_DIR}/unit)
list(TRANSFORM unit_test_sources PREPEND ${LUMARET_TESTS_DIR}/unit/)
add_executable(lumaret_unit_tests ${unit_test_sources})
lumaret_warnings(lumaret_unit_tests)
target_include_directories(lumaret_unit_tests PRIVATE ${LUMARET_TESTS_DIR}/unit)
target_link_libraries(lumaret_unit_tests PRIVATE lumaret_core lumaret_posix_io GTest::gtest_main GTest::gmock)
target_compile_definitions(lumaret_unit_tests PRIVATE
  LUMARET_CORPUS_DIR="${LUMARET_CORPUS_DIR}"
  LUMARET_RESOURCES_DIR="${LUMARET_RESOURCES_DIR}")
add_test(NAME lumaret_unit_tests COMMAND lumaret_unit_tests)
set_tests_properties(lumaret_unit_tests PROPERTIES
  ENVIRONMENT "UBSAN_OPTIONS=print_stacktrace=1;ASAN_OPTIONS=strict_string_checks=1:detect_stack_use_after_return=1")

# The benchmarks measure optimised code, so they get their own copy of the
# core built without sanitizers rather than the instrumented lumaret_core.
lumaret_glob(bench_sources ${PROJECT_SOURCE_DIR}/bench)
list(FILTER bench_sources EXCLUDE REGEX "(^|/)win32/")
list(TRANSFORM bench_sources PREPEND ${PROJECT_SOURCE_DIR}/bench/)
lumaret_add_core(lumaret_core_bench ${CMAKE_BINARY_DIR}/bench_core)
lumaret_core_targets(bench_core_targets lumaret_core_bench)
add_executable(lumaret_bench ${bench_sources})
lumaret_warnings(lumaret_bench)
target_include_directories(lumaret_bench PRIVATE ${PROJECT_SOURCE_DIR}/bench)
target_link_libraries(lumaret_bench PRIVATE lumaret_core_bench lumaret_posix_io)
foreach(target ${bench_core_targets} lumaret_bench)
  target_compile_options(${target} PRIVATE -O2)
  target_compile_definitions(${target} PRIVATE NDEBUG)
endforeach()
set_target_properties(lumaret_bench PROPERTIES
  OUTPUT_NAME lumaret-bench
  RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)

# Prints the key table of the user's README from the program's shortcut table
# and menus; as a test it fails when a menu shows a shortcut the table lacks.
add_executable(lumaret_key_table ${PROJECT_SOURCE_DIR}/tools/key_table.cpp)
lumaret_warnings(lumaret_key_table)
target_link_libraries(lumaret_key_table PRIVATE lumaret_core)
set_target_properties(lumaret_key_table PROPERTIES
  OUTPUT_NAME lumaret-key-table RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tools)
add_test(NAME lumaret_key_table COMMAND lumaret_key_table)
