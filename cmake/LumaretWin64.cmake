# Windows build: the Win32 shell, the program and the Win32 tests run under Wine.

enable_language(RC)

set(win32_system_libraries user32 gdi32 shell32 ole32 advapi32 kernel32)
# The common controls, and the common dialogs that bring them along, load a
# theme DLL by name as they start. The program loads them at their first call
# instead, after wWinMain has limited the DLL search to System32, so a DLL of
# that name beside it is never picked up; cmake/delay_load/NAME.def lists the
# functions it calls in each. The tests and benchmarks import them as usual.
set(delay_loaded_libraries comctl32 comdlg32)
if(NOT CMAKE_DLLTOOL)
  find_program(CMAKE_DLLTOOL NAMES dlltool x86_64-w64-mingw32-dlltool REQUIRED)
endif()
foreach(library ${delay_loaded_libraries})
  set(definitions ${PROJECT_SOURCE_DIR}/cmake/delay_load/${library}.def)
  set(import_library ${CMAKE_BINARY_DIR}/delay_load/lib${library}_delayed.a)
  # Made in its own folder under a bare name, which dlltool puts into its
  # symbols: the program's bytes do not depend on where it was built.
  file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/delay_load)
  add_custom_command(OUTPUT ${import_library}
    COMMAND ${CMAKE_DLLTOOL} --input-def ${definitions} --dllname ${library}.dll
      --output-delaylib lib${library}_delayed.a
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/delay_load
    DEPENDS ${definitions} VERBATIM)
  list(APPEND delay_import_libraries ${import_library})
endforeach()
add_custom_target(delay_import_libraries DEPENDS ${delay_import_libraries})
# A statically linked program runs on a bare Windows or Wine prefix with no
# mingw runtime DLLs beside it.
set(static_link_options -static -static-libgcc -static-libstdc++)

# The shell's libraries, one per win32 folder (src/<layer>/win32/), all
# speaking Win32 with the resources' identifiers.
lumaret_shell_targets(shell_targets lumaret_shell)
foreach(target ${shell_targets})
  target_include_directories(${target} PUBLIC ${LUMARET_RESOURCES_DIR})
  target_link_libraries(${target} PUBLIC ${win32_system_libraries})
  target_compile_definitions(${target} PUBLIC UNICODE _UNICODE NOMINMAX)
endforeach()

# One compiled copy of the resources goes into the program and into the tests,
# which create the real windows and load the font bitmap and icons from
# their own module.
set(resource_script ${LUMARET_RESOURCES_DIR}/lumaret.rc)
file(GLOB resource_inputs CONFIGURE_DEPENDS ${LUMARET_RESOURCES_DIR}/*)
list(REMOVE_ITEM resource_inputs ${resource_script})
add_library(lumaret_resources OBJECT ${resource_script})
target_include_directories(lumaret_resources PRIVATE ${LUMARET_RESOURCES_DIR} ${LUMARET_SRC_DIR})
target_compile_options(lumaret_resources PRIVATE --codepage=65001)
# windres reports no dependencies, so the bitmaps, icons and headers the
# script pulls in are named here to rebuild it when one of them changes.
set_source_files_properties(${resource_script} PROPERTIES OBJECT_DEPENDS "${resource_inputs}")

find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(pe_loading ${PROJECT_SOURCE_DIR}/tools/pe_loading.py)

set(main_source ${LUMARET_SRC_DIR}/app/win32/main.cpp)
# Read by the loader alone, so it goes into the program as an object of its
# own: from a library the linker would never pull it in.
set(load_config_source ${LUMARET_SRC_DIR}/app/win32/load_config.cpp)
add_executable(lumaret WIN32 ${main_source} ${load_config_source})
lumaret_warnings(lumaret)
target_compile_options(lumaret PRIVATE -municode)
# No link time in the PE header, so the same sources give the same bytes.
target_link_options(lumaret PRIVATE -municode ${static_link_options} -Wl,--no-insert-timestamp)
target_link_libraries(lumaret PRIVATE lumaret_shell lumaret_core lumaret_resources ${delay_import_libraries})
add_dependencies(lumaret delay_import_libraries)
set_target_properties(lumaret PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
# GNU ld before 2.42 leaves the load configuration directory empty even
# when the program defines one; without it the loader never reads it.
add_custom_command(TARGET lumaret POST_BUILD
  COMMAND ${Python3_EXECUTABLE} ${pe_loading} fill-load-config $<TARGET_FILE:lumaret> VERBATIM)
enable_testing()
add_test(NAME lumaret_exe_loading COMMAND ${Python3_EXECUTABLE} ${pe_loading} check $<TARGET_FILE:lumaret>)

lumaret_glob(win32_test_sources ${LUMARET_TESTS_DIR}/win32)
if(LUMARET_GOOGLETEST_SOURCE_DIR)
  set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
  add_subdirectory(${LUMARET_GOOGLETEST_SOURCE_DIR} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
  set(googletest_libraries gtest_main gmock)
else()
  find_package(GTest REQUIRED)
  set(googletest_libraries GTest::gtest_main GTest::gmock)
endif()

list(TRANSFORM win32_test_sources PREPEND ${LUMARET_TESTS_DIR}/win32/)
add_executable(lumaret_win32_tests ${win32_test_sources})
lumaret_warnings(lumaret_win32_tests)
target_include_directories(lumaret_win32_tests PRIVATE ${LUMARET_TESTS_DIR}/win32)
target_link_options(lumaret_win32_tests PRIVATE ${static_link_options})
target_link_libraries(lumaret_win32_tests PRIVATE
  lumaret_shell lumaret_core lumaret_resources ${delay_loaded_libraries} ${googletest_libraries})
lumaret_windows_path(corpus_dir_for_windows ${LUMARET_CORPUS_DIR})
lumaret_windows_path(resources_dir_for_windows ${LUMARET_RESOURCES_DIR})
target_compile_definitions(lumaret_win32_tests PRIVATE
  LUMARET_CORPUS_DIR="${corpus_dir_for_windows}"
  LUMARET_RESOURCES_DIR="${resources_dir_for_windows}")
set_target_properties(lumaret_win32_tests PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})

# A DLL that the tests plant, named like a system one, beside a copy of the
# program, which must never load it.
add_library(planted_dll MODULE ${LUMARET_TESTS_DIR}/planted_dll/planted_dll.cpp)
target_link_options(planted_dll PRIVATE ${static_link_options})
set_target_properties(planted_dll PROPERTIES PREFIX "" LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
add_dependencies(lumaret_win32_tests lumaret planted_dll)

if(CMAKE_HOST_WIN32)
  add_test(NAME lumaret_win32_tests COMMAND lumaret_win32_tests WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
else()
  add_test(NAME lumaret_win32_tests
    COMMAND bash ${PROJECT_SOURCE_DIR}/scripts/lib/wine-exec $<TARGET_FILE:lumaret_win32_tests>)
endif()

# Timings of the real windows under Wine: painting, scrolling and typing.
lumaret_glob(win32_bench_sources ${PROJECT_SOURCE_DIR}/bench/win32)
list(TRANSFORM win32_bench_sources PREPEND ${PROJECT_SOURCE_DIR}/bench/win32/)
add_executable(lumaret_win32_bench ${win32_bench_sources})
lumaret_warnings(lumaret_win32_bench)
target_link_options(lumaret_win32_bench PRIVATE ${static_link_options})
target_link_libraries(lumaret_win32_bench PRIVATE lumaret_shell lumaret_core lumaret_resources ${delay_loaded_libraries})
set_target_properties(lumaret_win32_bench PROPERTIES
  OUTPUT_NAME lumaret-win32-bench RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
