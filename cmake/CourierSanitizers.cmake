# Instrumentation that applies to every target of the build (the simulated platform included),
# so that a fault anywhere on the path of a run is caught.
if(COURIER_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()
if(COURIER_BUILD_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "COURIER_BUILD_FUZZ needs clang (libFuzzer); use the 'fuzz' preset.")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()
