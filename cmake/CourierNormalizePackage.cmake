# Run by cpack after it has made the package (CPACK_POST_BUILD_SCRIPTS, cmake/CourierPackage.cmake):
# rewrites it so that the same files always give the same bytes (scripts/normalize-package.py).
execute_process(
  COMMAND "${CPACK_COURIER_PYTHON}" "${CPACK_COURIER_NORMALIZE}" ${CPACK_PACKAGE_FILES}
  RESULT_VARIABLE _courier_status)
if(NOT _courier_status EQUAL 0)
  message(FATAL_ERROR "normalize-package.py could not rewrite ${CPACK_PACKAGE_FILES}")
endif()
