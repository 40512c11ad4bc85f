# The pictures: every property they must have, checked on the committed files and on the copies
# compiled into the program, through the same checks the generator applies before it writes them.
find_package(Qt6 REQUIRED COMPONENTS Test)

add_executable(assets_tests ${CMAKE_CURRENT_LIST_DIR}/assets_test.cpp)
target_link_libraries(assets_tests PRIVATE
    norvane_assets norvane_picture_check Qt6::Test norvane_warnings)
# The design's drawings are in the program only as pixels; the test reads their files here.
target_compile_definitions(assets_tests PRIVATE
    NORVANE_PICTURE_DIR="${PROJECT_SOURCE_DIR}/assets/pictures"
    NORVANE_ICON_DIR="${PROJECT_SOURCE_DIR}/packaging/icons")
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

# The committed stand-in face is exactly what its script cuts from IPAPGothic: the recipe the
# font's licence asks to ship with it really rebuilds it.
set(norvane_ipapgothic /usr/share/fonts/opentype/ipafont-gothic/ipagp.ttf)
find_program(NORVANE_SYSTEM_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH)
if(NORVANE_SYSTEM_PYTHON AND EXISTS ${norvane_ipapgothic})
    execute_process(COMMAND ${NORVANE_SYSTEM_PYTHON} -c "import fontTools"
                    RESULT_VARIABLE norvane_no_fonttools OUTPUT_QUIET ERROR_QUIET)
endif()
if(NORVANE_SYSTEM_PYTHON AND EXISTS ${norvane_ipapgothic} AND norvane_no_fonttools EQUAL 0)
    set(norvane_rebuilt_font ${CMAKE_CURRENT_BINARY_DIR}/NorvanePGothic.rebuilt.ttf)
    add_test(NAME standin_font_reproduces_committed_file
        COMMAND sh -c "\"$0\" \"$1\" --source \"$2\" --output \"$3\" && cmp \"$3\" \"$4\""
            ${NORVANE_SYSTEM_PYTHON} ${PROJECT_SOURCE_DIR}/tools/standin_font/make_standin_font.py
            ${norvane_ipapgothic} ${norvane_rebuilt_font}
            ${PROJECT_SOURCE_DIR}/assets/fonts/NorvanePGothic.ttf)
else()
    message(STATUS "python3-fonttools or fonts-ipafont-gothic missing: the stand-in face is not rebuilt")
endif()
