// How the window sounds the beeps the rules ask for. Behind an interface so that tests can count
// beeps without making a sound.
#pragma once

#include "norvane/rules.h"

#include <QByteArray>
#include <QObject>
#include <memory>

namespace norvane::ui {

class Beeper {
public:
    virtual ~Beeper() = default;
    virtual void Sound(Beep beep) = 0;
};

// The desktop's "bell" event sound through libcanberra, so that it is heard on desktops that mute
// the X bell and under Wayland; the toolkit's beep when the event sound cannot play.
//
// A sound server can stop answering (suspended, overloaded, restarting), and libcanberra then
// waits inside its play call for as long as the server is gone. So the window's thread never
// plays: it hands each beep to one sound thread and returns at once. That thread plays the beeps
// in order, 200 ms apart, keeps at most a few waiting (the rest are dropped while it is stuck),
// and opens its sound context anew after a failure, so the sound comes back by itself when the
// server does.
class DesktopBeeper final : public Beeper {
public:
    // `driver` names libcanberra's backend ("pulse", "alsa"); empty leaves the choice to the
    // library, which takes PulseAudio when its backend is installed and ALSA otherwise.
    explicit DesktopBeeper(QByteArray driver = {});
    ~DesktopBeeper() override;
    DesktopBeeper(const DesktopBeeper&) = delete;
    DesktopBeeper& operator=(const DesktopBeeper&) = delete;

    // Only hands the beep over; never waits for the sound system.
    void Sound(Beep beep) override;

    // What became of the beeps so far.
    struct Outcomes {
        int played = 0;  // the sound system took the event sound
        int belled = 0;  // it could not: the toolkit's beep stood in
        int dropped = 0; // the sound thread was stuck with a full queue: not sounded at all
    };
    Outcomes Tally() const;

private:
    struct Shared; // what the window's thread and the sound thread share; see beeper.cpp

    std::shared_ptr<Shared> m_shared;
    QObject m_bellRinger; // the sound thread's requests for the toolkit's beep arrive here
};

} // namespace norvane::ui
