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

function(lumaret_library name)
  add_library(${name} STATIC ${ARGN})
  lumaret_warnings(${name})
  target_include_directories(${name} PUBLIC ${LUMARET_SRC_DIR})
endfunction()

# The core's lower layers, lowest first, as NAME:DIRECTORIES:LAYERS SEEN.
# Each becomes a library whose sources compile against an include root that
# holds only its own directories and those of the layers it sees, so that an
# include reaching up fails to compile. Everything else is the top layer.
set(LUMARET_CORE_LAYERS
  "base:common,platform:"
  "document:document:base"
  "dialogs:dialogs:base"
  "settings:settings:base"
  "view:view:document,settings"
  "editing:editing:view"
  "find:find:editing"
  "recovery:recovery:document"
  "automation:automation:find")

# Reads LUMARET_CORE_LAYERS into the caller's scope: lumaret_layer_names,
# lowest first, and for each layer NAME its own directories
# (lumaret_layer_own_NAME), the layers it names (lumaret_layer_seen_NAME), all
# layers under it (lumaret_layer_below_NAME) and every directory it may see
# (lumaret_layer_dirs_NAME).
function(lumaret_read_layers)
  set(names)
  foreach(layer ${LUMARET_CORE_LAYERS})
    string(REPLACE ":" ";" fields "${layer}:")
    list(GET fields 0 layer_name)
    list(GET fields 1 own)
    list(GET fields 2 seen_layers)
    string(REPLACE "," ";" own "${own}")
    string(REPLACE "," ";" seen_layers "${seen_layers}")
    set(visible ${own})
    set(below ${seen_layers})
    foreach(seen ${seen_layers})
      list(APPEND visible ${dirs_${seen}})
      list(APPEND below ${below_${seen}})
    endforeach()
    list(REMOVE_DUPLICATES visible)
    if(below)
      list(REMOVE_DUPLICATES below)
    endif()
    set(dirs_${layer_name} ${visible})
    set(below_${layer_name} ${below})
    list(APPEND names ${layer_name})
    set(lumaret_layer_own_${layer_name} ${own} PARENT_SCOPE)
    set(lumaret_layer_seen_${layer_name} ${seen_layers} PARENT_SCOPE)
    set(lumaret_layer_below_${layer_name} ${below} PARENT_SCOPE)
    set(lumaret_layer_dirs_${layer_name} ${visible} PARENT_SCOPE)
  endforeach()
  set(lumaret_layer_names ${names} PARENT_SCOPE)
endfunction()

# A source that includes every header of a layer's own directories, so that
# a header no source of its layer includes still fails when it reaches up.
function(lumaret_layer_header_check out layer dirs)
  set(content "")
  foreach(dir ${dirs})
    file(GLOB headers CONFIGURE_DEPENDS RELATIVE ${LUMARET_SRC_DIR} ${LUMARET_SRC_DIR}/${dir}/*.h)
    list(SORT headers)
    foreach(header ${headers})
      string(APPEND content "#include \"${header}\"\n")
    endforeach()
  endforeach()
  set(check ${CMAKE_BINARY_DIR}/layers/${layer}_headers.cpp)
  file(CONFIGURE OUTPUT ${check} CONTENT "${content}" @ONLY)
  set(${out} ${check} PARENT_SCOPE)
endfunction()

# The include root of a layer: links to the source directories it may see.
function(lumaret_layer_root out layer dirs)
  set(root ${CMAKE_BINARY_DIR}/layers/${layer})
  file(REMOVE_RECURSE ${root})
  file(MAKE_DIRECTORY ${root})
  foreach(dir ${dirs})
    file(CREATE_LINK ${LUMARET_SRC_DIR}/${dir} ${root}/${dir} SYMBOLIC)
  endforeach()
  set(${out} ${root} PARENT_SCOPE)
endfunction()

# Builds the core from SOURCES (absolute paths) as NAME, the top layer, over
# one library per lower layer named NAME_<layer>; sets OUT to all of them, so
# that callers can give every one the same build options.
function(lumaret_core_library name out)
  lumaret_read_layers()
  set(rest ${ARGN})
  set(made)
  foreach(layer_name ${lumaret_layer_names})
    set(own ${lumaret_layer_own_${layer_name}})
    set(visible ${lumaret_layer_dirs_${layer_name}})
    set(links ${lumaret_layer_seen_${layer_name}})
    list(TRANSFORM links PREPEND ${name}_)
    list(JOIN own "|" own_pattern)
    set(layer_sources ${rest})
    list(FILTER layer_sources INCLUDE REGEX "^${LUMARET_SRC_DIR}/(${own_pattern})/")
    list(FILTER rest EXCLUDE REGEX "^${LUMARET_SRC_DIR}/(${own_pattern})/")
    lumaret_layer_root(root ${layer_name} "${visible}")
    lumaret_layer_header_check(check ${layer_name} "${own}")
    add_library(${name}_${layer_name} STATIC ${layer_sources} ${check})
    lumaret_warnings(${name}_${layer_name})
    target_include_directories(${name}_${layer_name} PRIVATE ${root})
    target_link_libraries(${name}_${layer_name} PUBLIC ${links})
    if(layer_name STREQUAL "find")
      lumaret_use_re2(${name}_${layer_name})
    endif()
    list(APPEND made ${name}_${layer_name})
  endforeach()
  lumaret_library(${name} ${rest})
  target_link_libraries(${name} PUBLIC ${made})
  list(APPEND made ${name})
  set(${out} ${made} PARENT_SCOPE)
endfunction()

# Builds the Win32 shell from SOURCES (absolute paths) as NAME, the top layer,
# over one library NAME_<layer> for each lower layer with a win32 folder. It
# compiles against the include root of the core's layer, whose links to
# directories take their win32 folders along: a win32 folder sees its layer,
# the layers under it and their win32 folders, nothing above. Each links its
# core layer CORE_<layer> and the shell's libraries under it; sets OUT to all
# of them. Call it after lumaret_core_library, which makes those roots.
function(lumaret_shell_library name core out)
  lumaret_read_layers()
  set(rest ${ARGN})
  set(made)
  foreach(layer_name ${lumaret_layer_names})
    set(own)
    foreach(dir ${lumaret_layer_own_${layer_name}})
      if(IS_DIRECTORY ${LUMARET_SRC_DIR}/${dir}/win32)
        list(APPEND own ${dir}/win32)
      endif()
    endforeach()
    if(NOT own)
      continue()
    endif()
    set(links ${core}_${layer_name})
    foreach(below ${lumaret_layer_below_${layer_name}})
      if(TARGET ${name}_${below})
        list(APPEND links ${name}_${below})
      endif()
    endforeach()
    list(JOIN own "|" own_pattern)
    set(layer_sources ${rest})
    list(FILTER layer_sources INCLUDE REGEX "^${LUMARET_SRC_DIR}/(${own_pattern})/")
    list(FILTER rest EXCLUDE REGEX "^${LUMARET_SRC_DIR}/(${own_pattern})/")
    lumaret_layer_header_check(check shell_${layer_name} "${own}")
    add_library(${name}_${layer_name} STATIC ${layer_sources} ${check})
    lumaret_warnings(${name}_${layer_name})
    target_include_directories(${name}_${layer_name} PRIVATE ${CMAKE_BINARY_DIR}/layers/${layer_name})
    target_link_libraries(${name}_${layer_name} PUBLIC ${links})
    list(APPEND made ${name}_${layer_name})
  endforeach()
  lumaret_library(${name} ${rest})
  target_link_libraries(${name} PUBLIC ${made} ${core})
  list(APPEND made ${name})
  set(${out} ${made} PARENT_SCOPE)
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
