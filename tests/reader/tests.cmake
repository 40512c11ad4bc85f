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
    )
else()
    message(WARNING "orca, speech-dispatcher, Xvfb, dbus-daemon or xdotool missing: "
                    "the screen reader test is left out")
endif()
