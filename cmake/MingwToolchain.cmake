# Shared part of the mingw-w64 toolchain files: set _courier_triple and CMAKE_SYSTEM_PROCESSOR,
# then include this. The -posix compilers are used because the -win32 ones lack std::thread and
# friends; with -static on every target the choice costs nothing at run time.
set(CMAKE_SYSTEM_NAME Windows)

set(CMAKE_C_COMPILER ${_courier_triple}-gcc-posix)
set(CMAKE_CXX_COMPILER ${_courier_triple}-g++-posix)
set(CMAKE_RC_COMPILER ${_courier_triple}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${_courier_triple})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
