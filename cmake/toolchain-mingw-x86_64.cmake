# Cross build for 64-bit Windows with Debian's mingw-w64 (package g++-mingw-w64-x86-64-posix).
# The release is 32-bit; this build exists because wine64 here can run only 64-bit programs.
# The -posix compilers are used because the -win32 ones lack std::thread and friends; with -static
# on every target the choice costs nothing at run time.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR AMD64)

set(_courier_triple x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${_courier_triple}-gcc-posix)
set(CMAKE_CXX_COMPILER ${_courier_triple}-g++-posix)
set(CMAKE_RC_COMPILER ${_courier_triple}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${_courier_triple})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
