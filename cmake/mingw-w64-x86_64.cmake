# Cross build of patdbf.exe for 64-bit Windows with Debian's mingw-w64
# (the POSIX thread model, for std::thread and std::mutex), linked statically
# so that the program needs no DLL beyond those of the system. The tests run
# under wine, in a wine prefix of the build's own.

set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)

set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
# The release program without its symbol table: half the size.
set(CMAKE_EXE_LINKER_FLAGS_RELEASE_INIT "-s")

# wine64 rather than the wine wrapper: the wrapper warns on standard error
# about a missing 32-bit wine on every start.
find_program(PATDBF_WINE NAMES wine64 wine PATHS /usr/lib/wine NO_CMAKE_FIND_ROOT_PATH)
set(PATDBF_WINEPREFIX "${CMAKE_BINARY_DIR}/wineprefix" CACHE PATH "wine prefix the tests run in")
set(CMAKE_CROSSCOMPILING_EMULATOR env WINEPREFIX=${PATDBF_WINEPREFIX} WINEDEBUG=-all ${PATDBF_WINE})

# Under wine the host's root is drive Z:, and a path such as "/work/x" would
# name a place on the drive of the current directory, so the source and build
# paths compiled into the tests carry the drive.
set(PATDBF_HOST_PATH_PREFIX "Z:")
