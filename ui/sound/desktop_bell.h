// The desktop's "bell" event sound through libcanberra.
#pragma once

#include "norvane/rules.h"

#include <QByteArray>
#include <cstdint>

struct ca_context;

namespace norvane::ui {

// The functions of libcanberra the bell calls, as the library declares them: a table, so that a
// stand-in can take the library's place, as one does in a test of a sound server that goes away
// and comes back, with no server at all.
struct SoundLibrary {
    int (*create)(ca_context** context);
    int (*destroy)(ca_context* context);
    int (*setDriver)(ca_context* context, const char* driver);
    int (*changeProps)(ca_context* context, ...); // name, value, ..., nullptr
    int (*play)(ca_context* context, std::uint32_t id, ...);
};

// libcanberra, loaded on the first call; nullptr when it is not installed.
const SoundLibrary* Canberra();

// Plays the freedesktop theme's bell through libcanberra, so that it is heard on desktops that
// mute the X bell and under Wayland. Play() waits inside libcanberra for as long as the sound
// server does: it belongs on a thread that may wait (see BeepQueue). Not for use from two threads.
class DesktopBell {
public:
    // `driver` names libcanberra's backend ("pulse", "alsa"); empty leaves the choice to the
    // library, which takes PulseAudio when its backend is installed and ALSA otherwise. The names
    // are what the sound server lists the sound under. `library` is asked for the library at each
    // beep, so that the first beep, not the window's start, loads it.
    DesktopBell(QByteArray driver, QByteArray appName, QByteArray appId,
                const SoundLibrary* (*library)() = &Canberra);
    ~DesktopBell();
    DesktopBell(const DesktopBell&) = delete;
    DesktopBell& operator=(const DesktopBell&) = delete;

    // Whether the sound system took the sound. After a failure on a connection that played
    // before (the server was killed or restarted since), it tries once more on a new one.
    bool Play(Beep beep);

private:
    bool OpenContext();
    void CloseContext();

    QByteArray m_driver;
    QByteArray m_appName;
    QByteArray m_appId;
    const SoundLibrary* (*m_openLibrary)();
    const SoundLibrary* m_library = nullptr; // once a beep found it
    ca_context* m_context = nullptr;
    QByteArray m_bellFile;
    bool m_bellLookedUp = false;
};

} // namespace norvane::ui
