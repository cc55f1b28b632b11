# RE2, the regular-expression engine of Find and Replace, from the Debian
# source package that scripts/setup unpacks into build/third_party/re2. It is
# built as a static library with the program's compiler, optimised and without
# the core's sanitizers (whose runtime links it as it is), and only the find
# layer's sources see its headers.

set(LUMARET_RE2_DIR ${PROJECT_SOURCE_DIR}/build/third_party/re2 CACHE PATH "The re2 sources (scripts/setup fetches them)")
if(NOT EXISTS ${LUMARET_RE2_DIR}/re2/re2.h)
  message(FATAL_ERROR "No re2 sources in ${LUMARET_RE2_DIR}: run scripts/setup")
endif()
set(LUMARET_RE2_LICENSE ${LUMARET_RE2_DIR}/LICENSE)

set(re2_sources
  re2/bitstate.cc re2/compile.cc re2/dfa.cc re2/filtered_re2.cc re2/mimics_pcre.cc re2/nfa.cc re2/onepass.cc
  re2/parse.cc re2/perl_groups.cc re2/prefilter.cc re2/prefilter_tree.cc re2/prog.cc re2/re2.cc re2/regexp.cc
  re2/set.cc re2/simplify.cc re2/stringpiece.cc re2/tostring.cc re2/unicode_casefold.cc re2/unicode_groups.cc
  util/rune.cc util/strutil.cc)
list(TRANSFORM re2_sources PREPEND ${LUMARET_RE2_DIR}/)
add_library(lumaret_re2 STATIC ${re2_sources})
target_include_directories(lumaret_re2 PRIVATE ${LUMARET_RE2_DIR})
target_compile_options(lumaret_re2 PRIVATE -O2 -w)
target_compile_definitions(lumaret_re2 PRIVATE NDEBUG)
if(WIN32)
  target_compile_definitions(lumaret_re2 PRIVATE UNICODE _UNICODE STRICT NOMINMAX)
else()
  find_package(Threads REQUIRED)
  target_link_libraries(lumaret_re2 PUBLIC Threads::Threads)
endif()

# Links RE2 into the find layer TARGET and gives its own .cpp files the
# headers; the layer's header check does not get them, so a find header that
# includes RE2 (and with it every layer above that includes that header)
# fails to build.
function(lumaret_use_re2 target)
  get_target_property(sources ${target} SOURCES)
  get_target_property(source_dir ${target} SOURCE_DIR)
  list(FILTER sources INCLUDE REGEX "^${source_dir}/[^/]*\\.cpp$")
  set_source_files_properties(${sources} TARGET_DIRECTORY ${target} PROPERTIES INCLUDE_DIRECTORIES ${LUMARET_RE2_DIR})
  target_link_libraries(${target} PRIVATE lumaret_re2)
endfunction()
