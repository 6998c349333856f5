# Cross-builds for 64-bit Windows with Debian's mingw-w64 (POSIX thread model):
#   cmake -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake ...
# Programs built with it run on Windows, or here under Wine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(KESTO_MINGW_TRIPLE x86_64-w64-mingw32)

set(CMAKE_C_COMPILER ${KESTO_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${KESTO_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${KESTO_MINGW_TRIPLE}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${KESTO_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
# Packages come from the dependency cache (absolute prefixes) as well.
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)

# Programs built here run under Wine (tests, shader tools are host programs).
find_program(KESTO_WINE NAMES wine64 wine PATHS /usr/lib/wine)
if(KESTO_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${KESTO_WINE})
endif()
