# Installs the build tree into a fresh staging folder the way a package build does: the final
# prefix, with DESTDIR in front of every path.
# cmake -DBUILD_DIR=... -DCONFIG=... -DSTAGE_DIR=... -DPREFIX=/usr -P stage.cmake
file(REMOVE_RECURSE "${STAGE_DIR}")
set(ENV{DESTDIR} "${STAGE_DIR}")
set(install_args --install "${BUILD_DIR}" --prefix "${PREFIX}")
if(CONFIG)
    list(APPEND install_args --config "${CONFIG}")
endif()
execute_process(COMMAND "${CMAKE_COMMAND}" ${install_args} RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "cmake --install failed: ${result}")
endif()
