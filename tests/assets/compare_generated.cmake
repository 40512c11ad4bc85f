# Runs the picture generator into WORK_DIR and requires every file it writes to be byte for byte
# the file committed under SOURCE_DIR, and every committed picture to be among them.
file(REMOVE_RECURSE ${WORK_DIR})
execute_process(
    COMMAND ${GENERATOR} --pictures ${WORK_DIR}/assets/pictures
                         --icons ${WORK_DIR}/packaging/icons
    RESULT_VARIABLE result
    OUTPUT_VARIABLE output
    ERROR_VARIABLE output)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "the generator failed:\n${output}")
endif()

file(GLOB_RECURSE generated RELATIVE ${WORK_DIR} ${WORK_DIR}/*)
file(GLOB_RECURSE generated_pictures RELATIVE ${WORK_DIR} ${WORK_DIR}/assets/pictures/*)
file(GLOB_RECURSE committed_pictures RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/assets/pictures/*)
list(SORT generated_pictures)
list(SORT committed_pictures)
if(NOT generated_pictures STREQUAL committed_pictures)
    message(FATAL_ERROR "the generator writes\n  ${generated_pictures}\n"
        "but the tree holds\n  ${committed_pictures}")
endif()

set(differing "")
foreach(path IN LISTS generated)
    execute_process(
        COMMAND ${CMAKE_COMMAND} -E compare_files ${WORK_DIR}/${path} ${SOURCE_DIR}/${path}
        RESULT_VARIABLE same)
    if(NOT same EQUAL 0)
        list(APPEND differing ${path})
    endif()
endforeach()
if(differing)
    message(FATAL_ERROR "regenerated files differ from the committed ones: ${differing}\n"
        "Run the regenerate-pictures target and look at the contact sheet before committing.")
endif()
list(LENGTH generated count)
message(STATUS "all ${count} generated files match the committed ones")
