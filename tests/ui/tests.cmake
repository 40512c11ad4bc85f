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
    # Key events with their own timestamps go in through the window system interface
    # (qt6-base-private-dev). Where the problems' kanji belong comes with the rule tests' shared
    # checks (norvane_invariants).
    target_link_libraries(${name} PRIVATE norvane_ui norvane_invariants Qt6::Test Qt6::GuiPrivate
                                          norvane_warnings)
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
norvane_ui_test(robustness_test ${CMAKE_CURRENT_LIST_DIR}/robustness_test.cpp)
norvane_ui_test(standin_face_test ${CMAKE_CURRENT_LIST_DIR}/standin_face_test.cpp)
norvane_ui_test(keyboard_test ${CMAKE_CURRENT_LIST_DIR}/keyboard_test.cpp)
norvane_ui_test(translation_test ${CMAKE_CURRENT_LIST_DIR}/translation_test.cpp)
# Once more on a desktop without a Japanese font: a fontconfig that knows only DejaVu.
set(norvane_dejavu_only ${CMAKE_CURRENT_BINARY_DIR}/dejavu-only-fonts.conf)
file(WRITE ${norvane_dejavu_only} "<?xml version=\"1.0\"?>
<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">
<fontconfig>
  <dir>/usr/share/fonts/truetype/dejavu</dir>
  <cachedir>${CMAKE_CURRENT_BINARY_DIR}/dejavu-only-cache</cachedir>
</fontconfig>
")
add_test(NAME ui.translation_test.no_japanese_font COMMAND translation_test)
set_tests_properties(ui.translation_test.no_japanese_font PROPERTIES
    ENVIRONMENT "${norvane_ui_test_environment};FONTCONFIG_FILE=${norvane_dejavu_only};NORVANE_TEST_NO_JAPANESE_FONT=1"
    ENVIRONMENT_MODIFICATION
        "QT_QPA_PLATFORMTHEME=unset:;QT_STYLE_OVERRIDE=unset:;QT_SCREEN_SCALE_FACTORS=unset:;FONTCONFIG_PATH=unset:"
    LABELS ui
)
norvane_ui_test(accessibility_test ${CMAKE_CURRENT_LIST_DIR}/accessibility_test.cpp)
# Switches accessibility on as a screen reader's bridge would (qt6-base-private-dev).
target_link_libraries(accessibility_test PRIVATE Qt6::GuiPrivate)

norvane_ui_test(placement_test ${CMAKE_CURRENT_LIST_DIR}/placement_test.cpp)
norvane_ui_test(window_system_test ${CMAKE_CURRENT_LIST_DIR}/window_system_test.cpp)

# The window at several display scales. The run registered with the others is the one at ratio 1;
# the scaled runs replace the pinned scale with their own, on a configured screen (the offscreen
# platform's own is 800 x 800): 1920 x 1080 at 1.5, where the window must move up to fit, and
# 3840 x 2160 at 2, where it opens at the design position, and at 3, where it must move again. One
# run has two screens of ratio 1 and 2 to move the window between. On a 1024 x 600 screen, at 1 and
# at 2, the designed window does not fit, and the form is laid out smaller. The platform and the
# scale must be in the environment before the application starts, hence a run each.
norvane_ui_test(scale_test ${CMAKE_CURRENT_LIST_DIR}/scale_test.cpp)
target_link_libraries(scale_test PRIVATE norvane_picture_check)
set_property(TEST ui.scale_test APPEND PROPERTY ENVIRONMENT NORVANE_TEST_RATIO=1)
set(norvane_scaled_environment ${norvane_ui_test_environment})
list(FILTER norvane_scaled_environment EXCLUDE
     REGEX "^(QT_QPA_PLATFORM|QT_SCALE_FACTOR|QT_ENABLE_HIGHDPI_SCALING)=")
list(APPEND norvane_scaled_environment QT_ENABLE_HIGHDPI_SCALING=1)
set(norvane_screens ${CMAKE_CURRENT_LIST_DIR}/screens)
foreach(run "1.5;full_hd;1.5" "2;uhd;2" "3;uhd;3" "1;two_densities;1" "1;small;1" "2;small;2")
    list(GET run 0 scale)
    list(GET run 1 screens)
    list(GET run 2 ratio)
    set(name ui.scale_test.${screens}_${scale})
    add_test(NAME ${name} COMMAND scale_test)
    set_tests_properties(${name} PROPERTIES
        ENVIRONMENT "${norvane_scaled_environment};QT_SCALE_FACTOR=${scale};NORVANE_TEST_RATIO=${ratio};QT_QPA_PLATFORM=offscreen:configfile=${norvane_screens}/${screens}.json"
        ENVIRONMENT_MODIFICATION
            "QT_QPA_PLATFORMTHEME=unset:;QT_STYLE_OVERRIDE=unset:;QT_SCREEN_SCALE_FACTORS=unset:"
        LABELS ui
    )
endforeach()
# Once more on the small screen with Qt's font dpi at 120 and its scaling off, as a player may set
# them for larger text: the window's logical dpi is then 120, the primary screen's (the toolkit's
# default for fonts not made for a device) still 96.
set(norvane_font_dpi_environment ${norvane_ui_test_environment})
list(FILTER norvane_font_dpi_environment EXCLUDE REGEX "^(QT_QPA_PLATFORM|QT_FONT_DPI)=")
add_test(NAME ui.scale_test.small_font_dpi_120 COMMAND scale_test)
set_tests_properties(ui.scale_test.small_font_dpi_120 PROPERTIES
    ENVIRONMENT "${norvane_font_dpi_environment};QT_FONT_DPI=120;NORVANE_TEST_DPI=120;NORVANE_TEST_RATIO=1;QT_QPA_PLATFORM=offscreen:configfile=${norvane_screens}/small.json"
    ENVIRONMENT_MODIFICATION
        "QT_QPA_PLATFORMTHEME=unset:;QT_STYLE_OVERRIDE=unset:;QT_SCREEN_SCALE_FACTORS=unset:"
    LABELS ui
)
# The second screen's density is Qt's own per-screen scale, as on a desktop with a scale set for
# each screen, not the ratio the platform plugin gives the screen: Qt 6.8's offscreen platform
# leaves a window moved to a screen of ratio 2 at ratio 1 (a bare Qt program too), whereas Qt
# applies its own scale the same way on every platform.
set_property(TEST ui.scale_test.two_densities_1 PROPERTY ENVIRONMENT_MODIFICATION
    "QT_QPA_PLATFORMTHEME=unset:" "QT_STYLE_OVERRIDE=unset:"
    "QT_SCREEN_SCALE_FACTORS=set:Standard=1\\;Double=2")

find_program(NORVANE_XWININFO xwininfo)
if(NORVANE_ON_XVFB AND NORVANE_XWININFO)
    add_test(NAME ui.smoke
        COMMAND ${NORVANE_ON_XVFB} 1280x1024x24 ${CMAKE_CURRENT_LIST_DIR}/smoke.sh
                $<TARGET_FILE:norvane>)
    set_tests_properties(ui.smoke PROPERTIES LABELS "ui;smoke" TIMEOUT 60)
else()
    message(WARNING "Xvfb, xdpyinfo or xwininfo missing: the window smoke test is left out")
endif()

# The window's colours once more under Qt's GTK 3 platform theme (qt6-gtk-platformtheme) with a
# dark GTK theme, where Qt's own standard palette is dark. That theme needs a display, hence X.
if(NORVANE_ON_XVFB)
    add_test(NAME ui.window_test.dark_gtk_theme
        COMMAND ${NORVANE_ON_XVFB} 1280x1024x24 $<TARGET_FILE:window_test> eachControlIsLight
                coloursOnScreen)
    set(norvane_gtk_environment ${norvane_ui_test_environment})
    list(FILTER norvane_gtk_environment EXCLUDE REGEX "^QT_QPA_PLATFORM=")
    set_tests_properties(ui.window_test.dark_gtk_theme PROPERTIES
        ENVIRONMENT "${norvane_gtk_environment};QT_QPA_PLATFORM=xcb;QT_QPA_PLATFORMTHEME=gtk3;GTK_THEME=Adwaita:dark;NORVANE_TEST_DARK_DESKTOP=1;DBUS_SESSION_BUS_ADDRESS=disabled:"
        ENVIRONMENT_MODIFICATION "QT_STYLE_OVERRIDE=unset:;QT_SCREEN_SCALE_FACTORS=unset:"
        # Qt's X platform leaks at exit, which the leak checker reports as the test's (see
        # ui.x_keys); the same checks run under the sanitizers without the theme in ui.window_test.
        LABELS "ui;nosan" TIMEOUT 60)
endif()

# Held keys with the X server's own auto-repeat: the window on a real X connection, keys through
# XTest (libxcb-xtest).
find_package(PkgConfig REQUIRED)
pkg_check_modules(NORVANE_XTEST IMPORTED_TARGET xcb xcb-xtest)
if(NORVANE_ON_XVFB AND NORVANE_XTEST_FOUND)
    add_executable(x_keys_test ${CMAKE_CURRENT_LIST_DIR}/x_keys_test.cpp)
    target_include_directories(x_keys_test PRIVATE ${CMAKE_CURRENT_LIST_DIR})
    target_link_libraries(x_keys_test PRIVATE norvane_ui norvane_invariants Qt6::Test
                                              Qt6::GuiPrivate PkgConfig::NORVANE_XTEST
                                              norvane_warnings)
    add_test(NAME ui.x_keys
        COMMAND ${NORVANE_ON_XVFB} 1280x1024x24 $<TARGET_FILE:x_keys_test>)
    set(norvane_x_environment ${norvane_ui_test_environment})
    list(FILTER norvane_x_environment EXCLUDE REGEX "^QT_QPA_PLATFORM=")
    set_tests_properties(ui.x_keys PROPERTIES
        # No session bus: the test talks to nobody's desktop.
        ENVIRONMENT "${norvane_x_environment};QT_QPA_PLATFORM=xcb;DBUS_SESSION_BUS_ADDRESS=disabled:"
        ENVIRONMENT_MODIFICATION
            "QT_QPA_PLATFORMTHEME=unset:;QT_STYLE_OVERRIDE=unset:;QT_SCREEN_SCALE_FACTORS=unset:"
        # Not under the sanitizers: Qt's X platform leaks at exit (libdbus's buffer on Qt 6.4,
        # QGenericUnixServices' objects on Qt 6.8), which the leak checker reports as the test's.
        # The same keys, held the same ways, run under the sanitizers in ui.keyboard_test.
        LABELS "ui;nosan" TIMEOUT 90)
else()
    message(WARNING "Xvfb, xdpyinfo or libxcb-xtest missing: the held-key test on X is left out")
endif()

# The window under a real window manager with a panel, on small and scaled screens.
find_program(NORVANE_XVFB Xvfb)
find_program(NORVANE_OPENBOX openbox)
find_program(NORVANE_XPROP xprop)
pkg_check_modules(XCB IMPORTED_TARGET xcb)
if(NORVANE_XVFB AND NORVANE_OPENBOX AND NORVANE_XPROP AND NORVANE_XWININFO AND XCB_FOUND)
    add_executable(test_panel ${CMAKE_CURRENT_LIST_DIR}/test_panel.cpp)
    target_link_libraries(test_panel PRIVATE PkgConfig::XCB norvane_warnings)
    add_test(NAME ui.fit_on_screen
        COMMAND ${CMAKE_CURRENT_LIST_DIR}/fit_on_screen.sh $<TARGET_FILE:norvane>
                $<TARGET_FILE:test_panel>)
    # COST: about the seconds each takes on a busy machine, so that the long ones start first
    # (docs/testing.md, *Tests side by side*).
    set_tests_properties(ui.fit_on_screen PROPERTIES LABELS "ui;smoke" TIMEOUT 300 COST 60)
    # The desktops a player runs, each with its own window manager or compositor and panel (see
    # desktops.sh). A desktop that is not installed is skipped. Not under the sanitizers: the
    # placement they exercise runs there in placement_test and fit_on_screen, and these would add
    # minutes to that pass.
    foreach(desktop openbox xfwm4 icewm fluxbox metacity weston sway)
        add_test(NAME ui.desktop.${desktop}
            COMMAND ${CMAKE_CURRENT_LIST_DIR}/desktops.sh $<TARGET_FILE:norvane>
                    $<TARGET_FILE:test_panel> ${desktop})
        set_tests_properties(ui.desktop.${desktop} PROPERTIES
            LABELS "ui;nosan;desktop" TIMEOUT 240 SKIP_RETURN_CODE 77 COST 100)
    endforeach()
    # The platform the game takes under GNOME's session variables and the other desktops', on
    # weston and Xvfb; where Qt has a GNOME title bar depends on its plugins.
    add_test(NAME ui.desktop.gnome
        COMMAND ${CMAKE_CURRENT_LIST_DIR}/desktops.sh $<TARGET_FILE:norvane>
                $<TARGET_FILE:test_panel> gnome ${QT6_INSTALL_PREFIX}/${QT6_INSTALL_PLUGINS})
    set_tests_properties(ui.desktop.gnome PROPERTIES
        LABELS "ui;nosan;desktop" TIMEOUT 240 SKIP_RETURN_CODE 77)
else()
    message(WARNING "Xvfb, openbox, xprop, xwininfo or xcb missing: the window manager test is left out")
endif()
