# The game under the real screen reader: Orca with speech-dispatcher and brltty, on a private X
# server and private buses, played by keys through X (see orca_test.sh). What Orca hears depends on Qt's
# version.
find_package(Qt6 REQUIRED COMPONENTS Core)
find_program(NORVANE_ORCA orca)
find_program(NORVANE_SPEECHD speech-dispatcher)
find_program(NORVANE_XVFB Xvfb)
find_program(NORVANE_DBUS_DAEMON dbus-daemon)
find_program(NORVANE_XDOTOOL xdotool)
find_program(NORVANE_BRLTTY brltty)
execute_process(COMMAND /usr/bin/python3 -c "import brlapi"
                RESULT_VARIABLE norvane_no_brlapi OUTPUT_QUIET ERROR_QUIET)
if(NORVANE_ORCA AND NORVANE_SPEECHD AND NORVANE_XVFB AND NORVANE_DBUS_DAEMON AND NORVANE_XDOTOOL
   AND NORVANE_BRLTTY AND norvane_no_brlapi EQUAL 0)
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
    message(WARNING "orca, speech-dispatcher, Xvfb, dbus-daemon, xdotool, brltty or "
                    "python3-brlapi missing: the screen reader test is left out")
endif()

# Two tests of the real game read over the accessibility bus, each on private X servers and
# private session and AT-SPI buses, with pyatspi and gi's Gio (extents_test.py; bus_test.py shares
# its session):
# - reader.extents: where an AT-SPI client (a magnifier following the focus) is told each control
#   is, against where it is drawn, at display scales 1, 1.5 and 2, as designed and fitted to a
#   small screen, moved to odd pixels, and on the right-hand one of two monitors; nine runs;
# - reader.bus: whatever a client of the bus sends the game, it answers with a value or an error,
#   in time, and stays usable: calls careless clients have sent, then a bounded random mix.
# Not under the sanitizers: Qt's X platform leaks at exit, which the leak checker reports as the
# game's.
find_program(NORVANE_DBUS_SEND dbus-send)
find_program(NORVANE_XWININFO xwininfo)
find_program(NORVANE_XRANDR xrandr)
execute_process(COMMAND /usr/bin/python3 -c "import pyatspi, gi; gi.require_version('Gio', '2.0')"
                RESULT_VARIABLE norvane_no_pyatspi OUTPUT_QUIET ERROR_QUIET)
if(NORVANE_XVFB AND NORVANE_DBUS_DAEMON AND NORVANE_DBUS_SEND AND NORVANE_XWININFO
   AND NORVANE_XRANDR AND NORVANE_XDOTOOL AND norvane_no_pyatspi EQUAL 0)
    # Each: its name, its time-out, and its cost (about its seconds on a busy machine, so that
    # ctest starts the longer one first).
    foreach(run "extents;600;60" "bus;300;10")
        list(GET run 0 name)
        list(GET run 1 timeout)
        list(GET run 2 cost)
        add_test(NAME reader.${name}
            COMMAND ${CMAKE_CURRENT_LIST_DIR}/${name}_test.py $<TARGET_FILE:norvane>)
        set_tests_properties(reader.${name} PROPERTIES
            LABELS "ui;reader;nosan;desktop" TIMEOUT ${timeout} COST ${cost})
    endforeach()
else()
    message(WARNING "Xvfb, dbus-daemon, dbus-send, xwininfo, xrandr, xdotool, python3-pyatspi or "
                    "python3-gi missing: the tests of the accessibility bus are left out")
endif()
