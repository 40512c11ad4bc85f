// How the window sounds the beeps the rules ask for. Behind an interface so that tests can count
// beeps without making a sound.
#pragma once

#include "beep_queue.h"
#include "norvane/rules.h"

#include <QByteArray>
#include <QObject>

namespace norvane::ui {

class Beeper {
public:
    virtual ~Beeper() = default;
    virtual void Sound(Beep beep) = 0;
};

// The desktop's bell (DesktopBell) played from a BeepQueue, and the toolkit's beep when the bell
// cannot play. A sound server can stop answering (suspended, overloaded, restarting), and
// libcanberra then waits inside its play call for as long as the server is gone: the queue's
// thread waits, the window's never does.
class DesktopBeeper final : public Beeper {
public:
    // `driver` names libcanberra's backend ("pulse", "alsa"); empty leaves the choice to the
    // library (see DesktopBell).
    explicit DesktopBeeper(QByteArray driver = {});

    // Only hands the beep over; never waits for the sound system.
    void Sound(Beep beep) override { m_queue.Push(beep); }

    // What became of the beeps so far; `failed` ones rang the toolkit's beep.
    BeepQueue::Outcomes Tally() const { return m_queue.Tally(); }

private:
    QObject m_bellRinger; // the queue's requests for the toolkit's beep arrive here
    BeepQueue m_queue;    // after m_bellRinger: closed before it goes
};

} // namespace norvane::ui
