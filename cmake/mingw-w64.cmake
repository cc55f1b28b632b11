# Builds for 64-bit Windows with mingw-w64.
if(CMAKE_HOST_WIN32)
  # On Windows itself, in MSYS2's MINGW64 environment, the compilers on the
  # PATH build for the host; nothing is cross-compiled.
  set(CMAKE_C_COMPILER gcc)
  set(CMAKE_CXX_COMPILER g++)
  set(CMAKE_RC_COMPILER windres)
else()
  # Cross-compiles. The -posix compilers are named outright because only
  # their thread model gives std::thread and std::mutex, whichever variant
  # the system alternatives point at.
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
endif()
