# stb's single-file libraries, from Debian's libstb-dev (/usr/include/stb): courier compiles its PNG
# encoder (stats/png_image.cpp), and the tests read PNG files back with its decoder. Only headers, so
# the same folder serves the Windows cross builds, outside their root path. A SYSTEM include: it
# is not our code, so our warnings, -Werror and clang-tidy leave it alone.
find_path(COURIER_STB_INCLUDE_DIR stb_image_write.h PATHS /usr/include PATH_SUFFIXES stb
          NO_CMAKE_FIND_ROOT_PATH DOC "The folder of stb's headers (Debian's libstb-dev)")
if(NOT COURIER_STB_INCLUDE_DIR)
  message(FATAL_ERROR "stb_image_write.h not found: install Debian's libstb-dev, or set "
                      "COURIER_STB_INCLUDE_DIR to the folder that holds it")
endif()
add_library(courier_stb INTERFACE)
target_include_directories(courier_stb SYSTEM INTERFACE "${COURIER_STB_INCLUDE_DIR}")
