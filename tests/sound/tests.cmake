# The beep against a real sound server: each test starts a private PulseAudio daemon with a null
# sink, plays the real window offscreen and records what reaches the sink.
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
    target_link_libraries(sound_test PRIVATE norvane_ui Qt6::Test norvane_warnings)
    add_test(NAME sound.sound_test COMMAND sound_test)
    set_tests_properties(sound.sound_test PROPERTIES
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LANG=C.UTF-8;LC_ALL=C.UTF-8"
        ENVIRONMENT_MODIFICATION "QT_QPA_PLATFORMTHEME=unset:;QT_STYLE_OVERRIDE=unset:"
        LABELS "ui;sound"
        TIMEOUT 180
    )
else()
    message(WARNING "pulseaudio, pactl or parec missing: the sound tests are left out")
endif()
