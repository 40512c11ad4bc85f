# The beep queue alone, with a fake player: no toolkit, no sound system.
add_executable(beep_queue_test ${CMAKE_CURRENT_LIST_DIR}/beep_queue_test.cpp)
target_link_libraries(beep_queue_test PRIVATE norvane_beep_queue norvane_warnings GTest::gtest_main)
set_target_properties(beep_queue_test PROPERTIES AUTOMOC OFF)
# Each case takes a second at most: a queue that never closes fails here, not after ctest's
# default of 25 minutes. The cases bound how late a beep starts (100 ms): each counts as two of
# the tests run at once, so that fewer run beside it.
gtest_discover_tests(beep_queue_test TEST_PREFIX sound. DISCOVERY_TIMEOUT 60
                     PROPERTIES TIMEOUT 30 PROCESSORS 2)

# The desktop bell against a stand-in for libcanberra: a sound server that goes away and comes
# back, with no server.
add_executable(desktop_bell_test ${CMAKE_CURRENT_LIST_DIR}/desktop_bell_test.cpp)
target_link_libraries(desktop_bell_test PRIVATE norvane_sound norvane_warnings GTest::gtest_main)
set_target_properties(desktop_bell_test PROPERTIES AUTOMOC OFF)
gtest_discover_tests(desktop_bell_test TEST_PREFIX sound. DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES
                     PROPERTIES TIMEOUT 30)

# The beep against a real sound server: each test starts a private PulseAudio daemon, or PipeWire
# with WirePlumber and pipewire-pulse, with a null sink, plays the real window offscreen and
# records what reaches the sink.
find_package(Qt6 REQUIRED COMPONENTS Test)
find_program(NORVANE_PULSEAUDIO pulseaudio)
find_program(NORVANE_PACTL pactl)
find_program(NORVANE_PAREC parec)
if(NORVANE_PULSEAUDIO AND NORVANE_PACTL AND NORVANE_PAREC)
    add_executable(sound_test ${CMAKE_CURRENT_LIST_DIR}/sound_test.cpp)
    target_compile_definitions(sound_test PRIVATE
        NORVANE_PULSEAUDIO="${NORVANE_PULSEAUDIO}"
        NORVANE_PACTL="${NORVANE_PACTL}"
        NORVANE_PAREC="${NORVANE_PAREC}"
    )
    # The same cases through PipeWire's PulseAudio server, when PipeWire is installed.
    find_program(NORVANE_PIPEWIRE pipewire)
    find_program(NORVANE_WIREPLUMBER wireplumber)
    find_program(NORVANE_PIPEWIRE_PULSE pipewire-pulse)
    find_program(NORVANE_DBUS_DAEMON dbus-daemon)
    find_program(NORVANE_PW_MON pw-mon)
    if(NORVANE_PIPEWIRE AND NORVANE_WIREPLUMBER AND NORVANE_PIPEWIRE_PULSE AND NORVANE_DBUS_DAEMON
       AND NORVANE_PW_MON)
        target_compile_definitions(sound_test PRIVATE
            NORVANE_PW_MON="${NORVANE_PW_MON}"
            NORVANE_DBUS_DAEMON="${NORVANE_DBUS_DAEMON}"
            NORVANE_PIPEWIRE="${NORVANE_PIPEWIRE}"
            NORVANE_WIREPLUMBER="${NORVANE_WIREPLUMBER}"
            NORVANE_PIPEWIRE_PULSE="${NORVANE_PIPEWIRE_PULSE}"
        )
    else()
        message(WARNING "pipewire, wireplumber, pipewire-pulse, pw-mon or dbus-daemon missing: the sound test skips "
                        "its PipeWire cases")
    endif()
    # The window tests' fixture, with the real beeper.
    target_include_directories(sound_test PRIVATE ${CMAKE_CURRENT_LIST_DIR}/../ui)
    target_link_libraries(sound_test PRIVATE norvane_ui norvane_invariants Qt6::Test
                                             Qt6::GuiPrivate norvane_warnings)
    add_test(NAME sound.sound_test COMMAND sound_test)
    set_tests_properties(sound.sound_test PROPERTIES
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LANG=C.UTF-8;LC_ALL=C.UTF-8"
        ENVIRONMENT_MODIFICATION "QT_QPA_PLATFORMTHEME=unset:;QT_STYLE_OVERRIDE=unset:"
        LABELS "ui;sound"
        # Its clicks are timed against a budget (50 ms): it counts as two of the tests run at
        # once, so that fewer run beside it.
        PROCESSORS 2
        COST 80
        # About 70 s alone, 83 s in a Debian 13 chroot; more under the sanitizers beside other tests.
        TIMEOUT 300
    )
else()
    message(WARNING "pulseaudio, pactl or parec missing: the sound tests are left out")
endif()
