# The release package: one archive that a game developer unpacks, made for each kind of game by
# the build of that kind (scripts/release.sh makes all three):
#
#   courier-VERSION-win32.zip            32-bit Windows, beside the game's steam_api.dll
#   courier-VERSION-win64.zip            64-bit Windows, beside the game's steam_api64.dll
#   courier-VERSION-linux-x86_64.tar.gz  Linux, beside the game's libsteam_api.so
#
# Each holds the same layout (".exe" on Windows only):
#
#   courier, courier-doctor, README.md, LICENSE   at the top, beside the game
#   THIRD-PARTY-LICENSES.txt                      the licence of the code of others courier holds
#   CHANGELOG.md                                  what each version added or changed
#   developer-tools/courier-check                 computes check values: never ship it
#   developer-tools/courier-configure             sets the secret: never ship it
#   developer-tools/NEVER-SHIP-THESE.txt          says why
#   docs/*.md                                     the papers the README leads to
#   docs/images/                                  the notices' pictures the README shows
#   clients/c, csharp, node, python               the client modules a game adds (clients/)
#   simulated-platform/<the client library>       the stand-in client, to try courier without
#                                                 the platform; never ship it
#   simulated-platform/simulated-game.txt, icons/ the example game it answers from (examples/game)
#
# The simulated library sits in a folder of its own so that unpacking the package into a game's
# folder cannot replace the platform's real client library there. The tarball keeps the files'
# modes: the programs 0755, every other file 0644.

install(TARGETS courier courier-doctor RUNTIME DESTINATION .)
# Anyone who can run courier-check can forge a score, so it stays out of the folder a game ships.
install(TARGETS courier-check courier-configure RUNTIME DESTINATION developer-tools)
install(FILES "${PROJECT_SOURCE_DIR}/res/NEVER-SHIP-THESE.txt" DESTINATION developer-tools)
install(FILES "${PROJECT_SOURCE_DIR}/README.md" "${PROJECT_SOURCE_DIR}/LICENSE"
              "${PROJECT_SOURCE_DIR}/CHANGELOG.md" DESTINATION .)
# Every page of docs/; a new page configures the build again.
file(GLOB _courier_papers CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/docs/*.md")
install(FILES ${_courier_papers} DESTINATION docs)

# The licences of stb_image_write and stb_image (cmake/CourierStb.cmake), taken from the very
# headers the build compiles: each one's last comment, and the release named on its first line. A
# change to a header configures the build again.
# courier_stb_licence(HEADER NAME VARIABLE): the release named on the header's first line
# ("NAME - vX.Y") in VARIABLE_RELEASE and its last comment, the licence, in VARIABLE_LICENSE.
function(courier_stb_licence header name variable)
  set(_header "${COURIER_STB_INCLUDE_DIR}/${header}")
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${_header}")
  file(READ "${_header}" _text)
  string(REGEX MATCH "${name} - v[0-9.]+" _release "${_text}")
  string(FIND "${_text}" "/*" _start REVERSE)
  string(FIND "${_text}" "*/" _end REVERSE)
  math(EXPR _length "${_end} - ${_start} - 2")
  set(_licence "")
  if(_length GREATER 0)
    math(EXPR _start "${_start} + 2")
    string(SUBSTRING "${_text}" ${_start} ${_length} _licence)
    string(STRIP "${_licence}" _licence)
  endif()
  if(NOT _release OR NOT _licence MATCHES "MIT License.*Public Domain")
    message(FATAL_ERROR "${_header}: no release on its first line or no licence in its last "
                        "comment (MIT License, Public Domain) to ship with courier")
  endif()
  set(${variable}_RELEASE "${_release}" PARENT_SCOPE)
  set(${variable}_LICENSE "${_licence}" PARENT_SCOPE)
endfunction()
courier_stb_licence(stb_image_write.h stb_image_write COURIER_STB_WRITE)
# The simulated library decodes the example game's icons with stb_image (platform/sim).
courier_stb_licence(stb_image.h stb_image COURIER_STB_IMAGE)
configure_file("${PROJECT_SOURCE_DIR}/res/THIRD-PARTY-LICENSES.txt.in"
               "${PROJECT_BINARY_DIR}/generated/THIRD-PARTY-LICENSES.txt" @ONLY NEWLINE_STYLE UNIX)
install(FILES "${PROJECT_BINARY_DIR}/generated/THIRD-PARTY-LICENSES.txt" DESTINATION .)
install(DIRECTORY "${PROJECT_SOURCE_DIR}/docs/images/" DESTINATION docs/images)
install(DIRECTORY "${PROJECT_SOURCE_DIR}/clients/" DESTINATION clients)
# examples/game is the simulated platform's example game: it goes beside the simulated library,
# which finds it in its own folder.
install(DIRECTORY "${PROJECT_SOURCE_DIR}/examples/game/" DESTINATION simulated-platform)

if(WIN32)
  # As a file, not a target: a target would bring its import library along.
  install(FILES "$<TARGET_FILE:steam_api>" DESTINATION simulated-platform)
  if(CMAKE_SIZEOF_VOID_P EQUAL 8)
    set(_courier_package_kind win64)
  else()
    set(_courier_package_kind win32)
  endif()
  set(CPACK_GENERATOR ZIP)
else()
  install(TARGETS steam_api LIBRARY DESTINATION simulated-platform)
  string(TOLOWER "${CMAKE_SYSTEM_NAME}-${CMAKE_SYSTEM_PROCESSOR}" _courier_package_kind)
  set(CPACK_GENERATOR TGZ)
  # The Windows programs are stripped as they are linked; here the package strips its copies.
  set(CPACK_STRIP_FILES ON)
endif()

set(CPACK_PACKAGE_NAME courier)
set(CPACK_PACKAGE_VENDOR "courier")
set(CPACK_PACKAGE_FILE_NAME "courier-${PROJECT_VERSION}-${_courier_package_kind}")
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
# The same files give the same package: members in name order, owned by root, at the time
# SOURCE_DATE_EPOCH gives (scripts/release.sh and the tests set it to the commit's time), with no
# link time in the Windows programs (cmake/MingwToolchain.cmake). cpack runs the rewrite itself
# from cmake 3.19 on; scripts/bullseye/build-linux-package.sh runs it after Debian 11's 3.18.
find_program(COURIER_PYTHON python3)
if(COURIER_PYTHON AND NOT CMAKE_VERSION VERSION_LESS 3.19)
  set(CPACK_COURIER_PYTHON "${COURIER_PYTHON}")
  set(CPACK_COURIER_NORMALIZE "${PROJECT_SOURCE_DIR}/scripts/normalize-package.py")
  set(CPACK_POST_BUILD_SCRIPTS "${PROJECT_SOURCE_DIR}/cmake/CourierNormalizePackage.cmake")
endif()
include(CPack)
