# Checks on what a user gets: the files as installed into a staging folder, the Debian package
# and the installed game starting on an X server, with the same validators and dpkg tools a
# distribution uses. Labelled nosan: from a sanitizer build the package would depend on the
# sanitizer runtimes, and the leak checker would fail the start-up check on the system libraries'
# allocations.

# The top level enables testing only after this folder has been read.
enable_testing()

set(stage_dir ${CMAKE_CURRENT_BINARY_DIR}/stage)
set(deb_dir ${CMAKE_CURRENT_BINARY_DIR}/deb)
set(test_dir ${CMAKE_CURRENT_SOURCE_DIR}/tests)

add_test(NAME packaging.stage
    COMMAND ${CMAKE_COMMAND} -DBUILD_DIR=${CMAKE_BINARY_DIR} -DCONFIG=$<CONFIG>
            -DSTAGE_DIR=${stage_dir} -DPREFIX=/usr -P ${test_dir}/stage.cmake)
set_tests_properties(packaging.stage PROPERTIES FIXTURES_SETUP norvane_staged)

add_test(NAME packaging.desktop_entry
    COMMAND bash ${test_dir}/check_desktop_entry.sh ${stage_dir} /usr ${NORVANE_APP_ID}
            ${NORVANE_APP_NAME})
add_test(NAME packaging.metainfo
    COMMAND bash ${test_dir}/check_metainfo.sh ${stage_dir} /usr ${NORVANE_APP_ID}
            ${PROJECT_VERSION})
add_test(NAME packaging.start
    COMMAND bash ${test_dir}/start_staged.sh ${stage_dir} /usr ${NORVANE_APP_ID}
            "Tovelinギャラリー　Norvane" ${CMAKE_CURRENT_BINARY_DIR}/started.png
            "${NORVANE_WINDOW_ICON_SIZES}")
set_tests_properties(packaging.desktop_entry packaging.metainfo packaging.start
    PROPERTIES FIXTURES_REQUIRED norvane_staged)

add_test(NAME packaging.deb
    COMMAND ${CMAKE_COMMAND} -DCPACK=${CMAKE_CPACK_COMMAND} -DBUILD_DIR=${CMAKE_BINARY_DIR}
            -DCONFIG=$<CONFIG> -DDEB_DIR=${deb_dir} -P ${test_dir}/build_deb.cmake)
set_tests_properties(packaging.deb PROPERTIES FIXTURES_SETUP norvane_deb)

add_test(NAME packaging.deb_contents
    COMMAND bash ${test_dir}/check_deb.sh ${deb_dir} ${NORVANE_APP_ID} ${PROJECT_VERSION}
            ${CMAKE_INSTALL_BINDIR})
add_test(NAME packaging.lintian COMMAND bash ${test_dir}/check_lintian.sh ${deb_dir})
set_tests_properties(packaging.deb_contents packaging.lintian
    PROPERTIES FIXTURES_REQUIRED norvane_deb)

# Two release builds of the package from fresh copies of the sources, which must be identical.
# Each builds the whole game from scratch on every core: the test counts as two of the tests run
# at once, and the tests that mostly wait run beside it. The longest check: started first.
add_test(NAME packaging.reproducible
    COMMAND bash ${test_dir}/check_reproducible.sh ${PROJECT_SOURCE_DIR}
            ${CMAKE_CURRENT_BINARY_DIR}/reproducible)
set_tests_properties(packaging.reproducible PROPERTIES PROCESSORS 2 COST 1000 TIMEOUT 1800)

set_tests_properties(packaging.stage packaging.desktop_entry packaging.metainfo packaging.start
                     packaging.deb packaging.deb_contents packaging.lintian
                     packaging.reproducible
    PROPERTIES LABELS "packaging;nosan")
