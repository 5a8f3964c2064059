# The release package: one zip that a game developer unpacks into the game's folder.
#
#   courier.exe, courier-doctor.exe, README.md, LICENSE   at the top, beside the game
#   developer-tools/courier-check.exe                     computes check values: never ship it
#   developer-tools/courier-configure.exe                 sets the secret: never ship it
#   developer-tools/NEVER-SHIP-THESE.txt                  says why
#   docs/calling-courier.md, examples/                    how to call courier from each engine
#   simulated-platform/steam_api.dll                      the stand-in client, to try courier
#                                                         without the platform; never ship it
#
# The simulated DLL sits in a folder of its own so that unpacking the zip into a game's folder
# cannot replace the platform's real client DLL there. Outside Windows the build is for
# development and testing and makes no package.
if(NOT WIN32)
  return()
endif()

install(TARGETS courier RUNTIME DESTINATION .)
# Anyone who can run courier-check can forge a score, so it stays out of the folder a game ships.
install(TARGETS courier-check courier-configure RUNTIME DESTINATION developer-tools)
install(FILES "${PROJECT_SOURCE_DIR}/res/NEVER-SHIP-THESE.txt" DESTINATION developer-tools)
install(TARGETS courier-doctor RUNTIME DESTINATION .)
install(FILES "${PROJECT_SOURCE_DIR}/README.md" "${PROJECT_SOURCE_DIR}/LICENSE" DESTINATION .)
install(FILES "$<TARGET_FILE:steam_api>" DESTINATION simulated-platform)
install(FILES "${PROJECT_SOURCE_DIR}/docs/calling-courier.md" DESTINATION docs)
install(DIRECTORY "${PROJECT_SOURCE_DIR}/examples/" DESTINATION examples)

if(CMAKE_SIZEOF_VOID_P EQUAL 8)
  set(_courier_package_arch win64)
else()
  set(_courier_package_arch win32)
endif()
set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME courier)
set(CPACK_PACKAGE_VENDOR "courier")
set(CPACK_PACKAGE_FILE_NAME "courier-${PROJECT_VERSION}-${_courier_package_arch}")
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
include(CPack)
