# The game under the real screen reader: Orca with speech-dispatcher, on a private X server and
# private buses, played by keys through X (see orca_test.sh). What Orca hears depends on Qt's
# version.
find_package(Qt6 REQUIRED COMPONENTS Core)
find_program(NORVANE_ORCA orca)
find_program(NORVANE_SPEECHD speech-dispatcher)
find_program(NORVANE_XVFB Xvfb)
find_program(NORVANE_DBUS_DAEMON dbus-daemon)
find_program(NORVANE_XDOTOOL xdotool)
if(NORVANE_ORCA AND NORVANE_SPEECHD AND NORVANE_XVFB AND NORVANE_DBUS_DAEMON AND NORVANE_XDOTOOL)
    add_test(NAME reader.orca
        COMMAND ${CMAKE_CURRENT_LIST_DIR}/orca_test.sh $<TARGET_FILE:norvane>
                $<TARGET_FILE:norvane-replay> ${Qt6_VERSION})
    set_tests_properties(reader.orca PROPERTIES
        # A whole game at a reader's pace; one Orca at a time. Under the sanitizers the window's
        # accessibility is covered by ui.accessibility_test.
        LABELS "ui;reader;nosan"
        TIMEOUT 900
        RESOURCE_LOCK orca
        COST 300
    )
else()
    message(WARNING "orca, speech-dispatcher, Xvfb, dbus-daemon or xdotool missing: "
                    "the screen reader test is left out")
endif()

# Where an AT-SPI client (a magnifier following the focus) is told each control is, against where
# it is drawn, at display scales 1, 1.5 and 2, as designed and fitted to a small screen: the real
# game on private X servers and buses, read with pyatspi (see extents_test.py).
find_program(NORVANE_XVFB Xvfb)
find_program(NORVANE_DBUS_DAEMON dbus-daemon)
find_program(NORVANE_DBUS_SEND dbus-send)
find_program(NORVANE_XWININFO xwininfo)
execute_process(COMMAND /usr/bin/python3 -c "import pyatspi"
                RESULT_VARIABLE norvane_no_pyatspi OUTPUT_QUIET ERROR_QUIET)
if(NORVANE_XVFB AND NORVANE_DBUS_DAEMON AND NORVANE_DBUS_SEND AND NORVANE_XWININFO
   AND norvane_no_pyatspi EQUAL 0)
    add_test(NAME reader.extents
        COMMAND ${CMAKE_CURRENT_LIST_DIR}/extents_test.py $<TARGET_FILE:norvane>)
    set_tests_properties(reader.extents PROPERTIES
        # Seven runs of the game, each on an X server of its own. Not under the sanitizers: Qt's
        # X platform leaks at exit, which the leak checker reports as the game's.
        LABELS "ui;reader;nosan;desktop"
        TIMEOUT 600
        COST 40
    )
else()
    message(WARNING "Xvfb, dbus-daemon, dbus-send, xwininfo or python3-pyatspi missing: "
                    "the test of the controls' screen extents is left out")
endif()
