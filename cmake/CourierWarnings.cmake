# Warning flags for courier's own targets (never for third-party code).
function(courier_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  if(COURIER_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()
