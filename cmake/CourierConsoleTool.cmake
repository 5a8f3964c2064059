# courier_console_tool(TARGET): a console tool for game developers, self-contained like courier:
# the application icon and no runtime DLL on Windows (-static, stripped in release), the C++
# runtime linked in elsewhere.
function(courier_console_tool target)
  if(WIN32)
    target_sources(${target} PRIVATE "${PROJECT_SOURCE_DIR}/res/courier.rc")
    target_link_options(${target} PRIVATE -static $<$<CONFIG:Release>:-s>)
  elseif(NOT COURIER_SANITIZE)
    target_link_options(${target} PRIVATE -static-libstdc++ -static-libgcc)
  endif()
  courier_warnings(${target})
endfunction()
