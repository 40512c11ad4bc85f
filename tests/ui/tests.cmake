# The window's tests: Qt Test on the offscreen platform with a fixed dpi and locale, plus one run
# of the real program under Xvfb.
find_package(Qt6 REQUIRED COMPONENTS Test)

set(norvane_ui_test_environment
    QT_QPA_PLATFORM=offscreen
    QT_FONT_DPI=96
    QT_SCALE_FACTOR=1
    QT_ENABLE_HIGHDPI_SCALING=0
    LANG=C.UTF-8
    LC_ALL=C.UTF-8
    LANGUAGE=
)

function(norvane_ui_test name)
    add_executable(${name} ${ARGN})
    target_include_directories(${name} PRIVATE ${CMAKE_CURRENT_FUNCTION_LIST_DIR})
    target_link_libraries(${name} PRIVATE norvane_ui Qt6::Test norvane_warnings)
    add_test(NAME ui.${name} COMMAND ${name})
    set_tests_properties(ui.${name} PROPERTIES
        ENVIRONMENT "${norvane_ui_test_environment}"
        # No desktop theme, style or scale of the caller's.
        ENVIRONMENT_MODIFICATION
            "QT_QPA_PLATFORMTHEME=unset:;QT_STYLE_OVERRIDE=unset:;QT_SCREEN_SCALE_FACTORS=unset:"
        LABELS ui
    )
endfunction()

norvane_ui_test(design_test ${CMAKE_CURRENT_LIST_DIR}/design_test.cpp)
norvane_ui_test(window_test ${CMAKE_CURRENT_LIST_DIR}/window_test.cpp)
norvane_ui_test(game_test ${CMAKE_CURRENT_LIST_DIR}/game_test.cpp)
target_link_libraries(game_test PRIVATE norvane_invariants)
norvane_ui_test(robustness_test ${CMAKE_CURRENT_LIST_DIR}/robustness_test.cpp)
target_link_libraries(robustness_test PRIVATE norvane_invariants)
norvane_ui_test(standin_face_test ${CMAKE_CURRENT_LIST_DIR}/standin_face_test.cpp)
target_link_libraries(standin_face_test PRIVATE norvane_invariants)
norvane_ui_test(keyboard_test ${CMAKE_CURRENT_LIST_DIR}/keyboard_test.cpp)
norvane_ui_test(translation_test ${CMAKE_CURRENT_LIST_DIR}/translation_test.cpp)
norvane_ui_test(accessibility_test ${CMAKE_CURRENT_LIST_DIR}/accessibility_test.cpp)
# Switches accessibility on as a screen reader's bridge would (qt6-base-private-dev).
target_link_libraries(accessibility_test PRIVATE Qt6::GuiPrivate)

find_program(NORVANE_XVFB_RUN xvfb-run)
find_program(NORVANE_XWININFO xwininfo)
if(NORVANE_XVFB_RUN AND NORVANE_XWININFO)
    add_test(NAME ui.smoke
        COMMAND ${NORVANE_XVFB_RUN} -a -s "-screen 0 1280x1024x24"
                ${CMAKE_CURRENT_LIST_DIR}/smoke.sh $<TARGET_FILE:norvane>)
    # xvfb-run -a picks its display number racily; tests that start an X server take turns.
    set_tests_properties(ui.smoke PROPERTIES LABELS "ui;smoke" TIMEOUT 60 RESOURCE_LOCK xvfb)
else()
    message(WARNING "xvfb-run or xwininfo missing: the window smoke test is left out")
endif()
