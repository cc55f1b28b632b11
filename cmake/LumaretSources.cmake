# Helpers shared by the native and the Windows build.

# Lists the .cpp files under DIR, relative to DIR.
function(lumaret_glob out dir)
  file(GLOB_RECURSE found CONFIGURE_DEPENDS RELATIVE ${dir} ${dir}/*.cpp)
  list(SORT found)
  set(${out} ${found} PARENT_SCOPE)
endfunction()

function(lumaret_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
endfunction()

# The core as src/CMakeLists.txt builds it into BINARY_DIR: one library
# NAME_<layer> per layer, and NAME, which stands for all of them. When a
# SHELL name follows, each layer's win32 folder becomes a library
# SHELL_<layer> too, and SHELL stands for the whole Win32 side.
function(lumaret_add_core name binary_dir)
  set(core ${name})
  set(shell ${ARGN})
  add_subdirectory(${LUMARET_SRC_DIR} ${binary_dir})
endfunction()

# Set OUT to the libraries of the core NAME, or of the shell NAME, in the
# order they were made, so that callers can give each the same options.
function(lumaret_core_targets out name)
  get_property(targets GLOBAL PROPERTY lumaret_layers_${name})
  set(${out} ${targets} PARENT_SCOPE)
endfunction()
function(lumaret_shell_targets out name)
  get_property(targets GLOBAL PROPERTY lumaret_shell_layers_${name})
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

# A source that includes every header of DIR (under src/), so that a header
# no source of its layer includes still fails when it reaches up.
function(lumaret_header_check out target dir)
  file(GLOB headers CONFIGURE_DEPENDS RELATIVE ${LUMARET_SRC_DIR} ${LUMARET_SRC_DIR}/${dir}/*.h)
  list(SORT headers)
  set(content "")
  foreach(header ${headers})
    string(APPEND content "#include \"${header}\"\n")
  endforeach()
  set(check ${CMAKE_CURRENT_BINARY_DIR}/${target}_headers.cpp)
  file(CONFIGURE OUTPUT ${check} CONTENT "${content}" @ONLY)
  set(${out} ${check} PARENT_SCOPE)
endfunction()

# Called from src/LAYER/CMakeLists.txt: the library ${core}_LAYER of the
# folder's own sources (its win32 folder belongs to the shell). What it may
# include is what it links: lumaret_layer_roots gives it an include root
# that holds its own folder and those of the layers it links, and no other.
function(lumaret_layer layer)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  list(SORT sources)
  lumaret_header_check(check ${core}_${layer} ${layer})
  add_library(${core}_${layer} STATIC ${sources} ${check})
  lumaret_warnings(${core}_${layer})
  set_target_properties(${core}_${layer} PROPERTIES lumaret_layer_dir ${layer})
  set_property(GLOBAL APPEND PROPERTY lumaret_layers_${core} ${core}_${layer})
endfunction()

# Called from src/LAYER/win32/CMakeLists.txt: the library ${shell}_LAYER of
# the folder's sources but the file names given. It compiles against the
# include root of its core layer, whose links to folders take their win32
# folders along: a win32 folder sees its layer, the layers under it and their
# win32 folders, nothing above.
function(lumaret_shell_layer layer)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  list(SORT sources)
  foreach(excluded ${ARGN})
    list(REMOVE_ITEM sources ${CMAKE_CURRENT_SOURCE_DIR}/${excluded})
  endforeach()
  lumaret_header_check(check ${shell}_${layer} ${layer}/win32)
  add_library(${shell}_${layer} STATIC ${sources} ${check})
  lumaret_warnings(${shell}_${layer})
  set_target_properties(${shell}_${layer} PROPERTIES lumaret_core_layer ${core}_${layer})
  set_property(GLOBAL APPEND PROPERTY lumaret_shell_layers_${shell} ${shell}_${layer})
endfunction()

# Sets OUT to the folders of src/ the layer TARGET may include from: its own
# and those of every layer it links, directly or through another.
function(lumaret_visible_dirs out target)
  get_target_property(dirs ${target} lumaret_layer_dir)
  get_target_property(links ${target} LINK_LIBRARIES)
  foreach(link ${links})
    if(TARGET ${link})
      get_target_property(link_dir ${link} lumaret_layer_dir)
      if(link_dir)
        lumaret_visible_dirs(below ${link})
        list(APPEND dirs ${below})
      endif()
    endif()
  endforeach()
  list(REMOVE_DUPLICATES dirs)
  set(${out} ${dirs} PARENT_SCOPE)
endfunction()

# Called once every layer of ${core} links the layers it sees: gives each an
# include root of links to the folders it may see, and each shell library the
# root of its core layer, so that an include reaching up fails to compile.
function(lumaret_layer_roots)
  lumaret_core_targets(layers ${core})
  foreach(layer ${layers})
    lumaret_visible_dirs(dirs ${layer})
    set(root ${CMAKE_CURRENT_BINARY_DIR}/roots/${layer})
    file(REMOVE_RECURSE ${root})
    file(MAKE_DIRECTORY ${root})
    foreach(dir ${dirs})
      file(CREATE_LINK ${LUMARET_SRC_DIR}/${dir} ${root}/${dir} SYMBOLIC)
    endforeach()
    target_include_directories(${layer} PRIVATE ${root})
    set_target_properties(${layer} PROPERTIES lumaret_include_root ${root})
  endforeach()
  if(shell)
    lumaret_shell_targets(shell_layers ${shell})
    foreach(shell_layer ${shell_layers})
      get_target_property(layer ${shell_layer} lumaret_core_layer)
      get_target_property(root ${layer} lumaret_include_root)
      target_include_directories(${shell_layer} PRIVATE ${root})
    endforeach()
  endif()
endfunction()

# Sanitizer flags travel with the library to everything that links it, so the
# unit tests are instrumented the same way as the code they call.
function(lumaret_sanitize target)
  set(flags -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_compile_options(${target} PUBLIC -O1 ${flags})
  target_link_options(${target} PUBLIC ${flags})
endfunction()

# Turns a path of this machine into the one Windows code sees: as it is on
# Windows, under Wine on drive Z:, which maps the root directory. The
# backslashes are doubled because the result goes into a C string literal.
function(lumaret_windows_path out path)
  if(CMAKE_HOST_WIN32)
    file(TO_NATIVE_PATH "${path}" native_path)
    string(REPLACE "\\" "\\\\" windows_path "${native_path}")
    set(${out} "${windows_path}" PARENT_SCOPE)
  else()
    string(REPLACE "/" "\\\\" windows_path "${path}")
    set(${out} "Z:${windows_path}" PARENT_SCOPE)
  endif()
endfunction()
