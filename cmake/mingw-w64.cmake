# Cross-compiles for 64-bit Windows with mingw-w64. The -posix compilers are
# named outright because only their thread model gives std::thread and
# std::mutex, whichever variant the system alternatives point at.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(LUMARET_MINGW_PREFIX x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${LUMARET_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${LUMARET_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${LUMARET_MINGW_PREFIX}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${LUMARET_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
