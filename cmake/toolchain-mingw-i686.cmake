# Cross build for 32-bit Windows with Debian's mingw-w64 (package g++-mingw-w64-i686-posix):
# the release target.
set(_courier_triple i686-w64-mingw32)
set(CMAKE_SYSTEM_PROCESSOR x86)
include("${CMAKE_CURRENT_LIST_DIR}/MingwToolchain.cmake")
