# Builds the Debian package into a fresh folder of its own, so that CPack's scratch tree cannot
# meet the staging folder of the other packaging checks.
# cmake -DCPACK=... -DBUILD_DIR=... -DCONFIG=... -DDEB_DIR=... -P build_deb.cmake
file(REMOVE_RECURSE "${DEB_DIR}")
set(cpack_args -G DEB --config "${BUILD_DIR}/CPackConfig.cmake" -B "${DEB_DIR}")
if(CONFIG)
    list(APPEND cpack_args -C "${CONFIG}")
endif()
execute_process(COMMAND "${CPACK}" ${cpack_args} RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "cpack failed: ${result}")
endif()
