# The embedded pictures: every property they must have, checked on the copies compiled into the
# program, through the same checks the generator applies before it writes them.
find_package(Qt6 REQUIRED COMPONENTS Test)

add_executable(assets_tests ${CMAKE_CURRENT_LIST_DIR}/assets_test.cpp)
target_link_libraries(assets_tests PRIVATE
    norvane_assets norvane_picture_check Qt6::Test norvane_warnings)
add_test(NAME assets_tests COMMAND assets_tests)
set_tests_properties(assets_tests PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C")

if(TARGET norvane-picgen)
    # The committed pictures and icons are exactly what the generator draws from the installed
    # faces: nobody edited them by hand, and the generator is deterministic.
    add_test(NAME picgen_reproduces_committed_files
        COMMAND ${CMAKE_COMMAND}
            -DGENERATOR=$<TARGET_FILE:norvane-picgen>
            -DSOURCE_DIR=${PROJECT_SOURCE_DIR}
            -DWORK_DIR=${CMAKE_CURRENT_BINARY_DIR}/picgen_output
            -P ${CMAKE_CURRENT_LIST_DIR}/compare_generated.cmake)
endif()
