// The desktop's "bell" event sound through libcanberra.
#pragma once

#include "norvane/rules.h"

#include <QByteArray>

struct ca_context;

namespace norvane::ui {

// Plays the freedesktop theme's bell through libcanberra, so that it is heard on desktops that
// mute the X bell and under Wayland. Play() waits inside libcanberra for as long as the sound
// server does: it belongs on a thread that may wait (see BeepQueue). Not for use from two threads.
class DesktopBell {
public:
    // `driver` names libcanberra's backend ("pulse", "alsa"); empty leaves the choice to the
    // library, which takes PulseAudio when its backend is installed and ALSA otherwise. The names
    // are what the sound server lists the sound under.
    DesktopBell(QByteArray driver, QByteArray appName, QByteArray appId);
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
    ca_context* m_context = nullptr;
    QByteArray m_bellFile;
    bool m_bellLookedUp = false;
};

} // namespace norvane::ui
