# Helpers shared by the native and the Windows build.

# Lists the .cpp files under DIR, relative to DIR.
function(lumaret_glob out dir)
  file(GLOB_RECURSE found CONFIGURE_DEPENDS RELATIVE ${dir} ${dir}/*.cpp)
  list(SORT found)
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# Whether TARGET carries code of its own or only passes on usage requirements.
function(lumaret_usage_scope out target)
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    set(${out} INTERFACE PARENT_SCOPE)
  else()
    set(${out} PUBLIC PARENT_SCOPE)
  endif()
endfunction()

function(lumaret_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
endfunction()

# A library with no sources yet stays an interface library, so that the
# targets linking it build before the first file of it is written.
function(lumaret_library name)
  if(ARGN)
    add_library(${name} STATIC ${ARGN})
    lumaret_warnings(${name})
  else()
    add_library(${name} INTERFACE)
  endif()
  lumaret_usage_scope(scope ${name})
  target_include_directories(${name} ${scope} ${LUMARET_SRC_DIR})
endfunction()

# Sanitizer flags travel with the library to everything that links it, so the
# unit tests are instrumented the same way as the code they call.
function(lumaret_sanitize target)
  lumaret_usage_scope(scope ${target})
  set(flags -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_compile_options(${target} ${scope} -O1 ${flags})
  target_link_options(${target} ${scope} ${flags})
endfunction()

# Turns a path of this machine into the one Windows code sees under Wine,
# which maps the root directory as drive Z:. The backslashes are doubled
# because the result goes into a C string literal.
function(lumaret_wine_path out path)
  string(REPLACE "/" "\\\\" windows_path "${path}")
  set(${out} "Z:${windows_path}" PARENT_SCOPE)
endfunction()
