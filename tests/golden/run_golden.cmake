# Runs the headless driver on SCRIPT and compares its standard output with EXPECTED.
execute_process(COMMAND ${REPLAY} INPUT_FILE ${SCRIPT} OUTPUT_VARIABLE actual
                ERROR_VARIABLE errors RESULT_VARIABLE status)
file(READ ${EXPECTED} expected)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "norvane-replay exited with ${status}: ${errors}")
endif()
if(NOT actual STREQUAL expected)
    string(REGEX REPLACE "\\.out$" ".actual" actual_file ${EXPECTED})
    get_filename_component(actual_file ${actual_file} NAME)
    file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/${actual_file} "${actual}")
    message(FATAL_ERROR "output differs from ${EXPECTED}; actual output written to "
                        "${CMAKE_CURRENT_BINARY_DIR}/${actual_file}")
endif()
