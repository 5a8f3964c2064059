# courier_console_tool(TARGET DESCRIPTION): a console tool for game developers, self-contained
# like courier: the application icon, the version resource (DESCRIPTION is its file description)
# and no runtime DLL on Windows (-static, stripped in release), the C++ runtime linked in
# elsewhere. The tool may include tools/version_option.h.
function(courier_console_tool target description)
  target_include_directories(${target} PRIVATE "${PROJECT_SOURCE_DIR}" "${PROJECT_BINARY_DIR}/generated")
  courier_version_resource(${target} "${description}")
  if(WIN32)
    target_sources(${target} PRIVATE "${PROJECT_SOURCE_DIR}/res/courier.rc")
    target_link_options(${target} PRIVATE -static $<$<CONFIG:Release>:-s>)
  elseif(NOT COURIER_SANITIZE)
    target_link_options(${target} PRIVATE -static-libstdc++ -static-libgcc)
  endif()
  courier_warnings(${target})
endfunction()
