# Fuzz build: the core with coverage feedback and the address and
# undefined-behaviour sanitizers, and one libFuzzer program per
# tests/fuzz/*_fuzz.cpp. No unit tests, benchmarks or Windows parts.

if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  message(WARNING "The fuzz targets need clang's libFuzzer; configure with the fuzz preset. None are built.")
  return()
endif()

set(fuzz_sanitizers -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
foreach(target ${core_targets})
  target_compile_options(${target} PRIVATE -O1 -fsanitize=fuzzer-no-link ${fuzz_sanitizers})
endforeach()

file(GLOB fuzz_support_sources CONFIGURE_DEPENDS ${LUMARET_TESTS_DIR}/fuzz/support/*.cpp)
# The unit tests' fake platform, files in memory and document rules serve the
# fuzz targets as they are.
foreach(shared fake_platform fake_clipboard memory_files document_rules)
  list(APPEND fuzz_support_sources ${LUMARET_TESTS_DIR}/unit/support/${shared}.cpp)
endforeach()
file(GLOB fuzz_target_sources CONFIGURE_DEPENDS ${LUMARET_TESTS_DIR}/fuzz/*_fuzz.cpp)
list(SORT fuzz_target_sources)

add_subdirectory(${LUMARET_TESTS_DIR}/posix ${CMAKE_BINARY_DIR}/posix)
add_library(lumaret_fuzz_support STATIC ${fuzz_support_sources})
lumaret_warnings(lumaret_fuzz_support)
target_include_directories(lumaret_fuzz_support PUBLIC ${LUMARET_TESTS_DIR}/fuzz ${LUMARET_TESTS_DIR}/unit)
target_compile_options(lumaret_fuzz_support PRIVATE -O1 -fsanitize=fuzzer-no-link ${fuzz_sanitizers})
target_link_libraries(lumaret_fuzz_support PUBLIC lumaret_core lumaret_posix_io)

foreach(source ${fuzz_target_sources})
  get_filename_component(name ${source} NAME_WE)
  add_executable(${name} ${source})
  lumaret_warnings(${name})
  target_compile_options(${name} PRIVATE -O1 -fsanitize=fuzzer ${fuzz_sanitizers})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer ${fuzz_sanitizers})
  target_link_libraries(${name} PRIVATE lumaret_fuzz_support)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/targets)
endforeach()
