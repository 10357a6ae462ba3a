# Cross-builds the 32-bit Windows console program with Debian's MinGW-w64:
#   cmake -S . -B build-win32 -DCMAKE_TOOLCHAIN_FILE=cmake/i686-w64-mingw32.cmake
# Tests then run under Wine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)

# The compilers' thread model. The program runs no thread: built with the
# win32 model it imports nothing that Windows XP SP3 lacks, where the posix
# model's thread library brings in calls of Vista and later (GetTickCount64).
# GoogleTest needs std::mutex, which only the posix model has: a build with the
# tests takes that one, and only a build without them (the package's) ships.
# A folder keeps the compilers it was first configured with (CMakeLists.txt
# stops when they no longer fit the tests' setting, or the model given).
if(NOT GAP_REPORT_MINGW_THREADS)
  if(DEFINED GAP_REPORT_TESTS AND NOT GAP_REPORT_TESTS)
    set(GAP_REPORT_MINGW_THREADS win32)
  else()
    set(GAP_REPORT_MINGW_THREADS posix)
  endif()
  set(GAP_REPORT_MINGW_THREADS_PICKED ${GAP_REPORT_MINGW_THREADS} CACHE INTERNAL
    "The thread model picked for the tests' setting, where none was given")
endif()
set(GAP_REPORT_MINGW_THREADS ${GAP_REPORT_MINGW_THREADS} CACHE STRING
  "Thread model of the MinGW-w64 compilers: win32 (the shipped .exe) or posix (the tests)")
set(CMAKE_C_COMPILER i686-w64-mingw32-gcc-${GAP_REPORT_MINGW_THREADS})
set(CMAKE_CXX_COMPILER i686-w64-mingw32-g++-${GAP_REPORT_MINGW_THREADS})
set(CMAKE_RC_COMPILER i686-w64-mingw32-windres)

set(CMAKE_FIND_ROOT_PATH /usr/i686-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)

find_program(GAP_REPORT_WINE wine)
if(GAP_REPORT_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${GAP_REPORT_WINE})
endif()
