# Which platform client library courier is built against.
#
# By default: the simulated platform built from platform/sim, whose header is platform/steam/steam_api.h.
# With both paths below set: the platform SDK's own headers (a folder that holds steam/steam_api.h)
# and its import library, exactly as a game developer would build against the real thing.
set(COURIER_PLATFORM_INCLUDE_DIR "" CACHE PATH
    "Folder holding the platform SDK's steam/steam_api.h (empty: use the simulated platform)")
set(COURIER_PLATFORM_LIBRARY "" CACHE FILEPATH
    "The platform SDK's client import library (empty: use the simulated platform)")

if(COURIER_PLATFORM_INCLUDE_DIR OR COURIER_PLATFORM_LIBRARY)
  if(NOT EXISTS "${COURIER_PLATFORM_INCLUDE_DIR}/steam/steam_api.h")
    message(FATAL_ERROR "COURIER_PLATFORM_INCLUDE_DIR must name a folder holding steam/steam_api.h; "
                        "got \"${COURIER_PLATFORM_INCLUDE_DIR}\".")
  endif()
  if(NOT EXISTS "${COURIER_PLATFORM_LIBRARY}")
    message(FATAL_ERROR "COURIER_PLATFORM_LIBRARY must name the client import library; "
                        "got \"${COURIER_PLATFORM_LIBRARY}\".")
  endif()
  set(COURIER_USE_VENDOR_PLATFORM ON)
else()
  set(COURIER_USE_VENDOR_PLATFORM OFF)
endif()
