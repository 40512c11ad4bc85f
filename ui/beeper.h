// How the window sounds the beeps the rules ask for. Behind an interface so that tests can count
// beeps without making a sound.
#pragma once

#include "norvane/rules.h"

#include <QElapsedTimer>
#include <QObject>

struct ca_context;

namespace norvane::ui {

class Beeper {
public:
    virtual ~Beeper() = default;
    virtual void Sound(Beep beep) = 0;
};

// The desktop's "bell" event sound through libcanberra, so that it is heard on desktops that mute
// the X bell and under Wayland; the toolkit's beep when the event sound cannot play.
class DesktopBeeper final : public Beeper {
public:
    DesktopBeeper();
    ~DesktopBeeper() override;
    DesktopBeeper(const DesktopBeeper&) = delete;
    DesktopBeeper& operator=(const DesktopBeeper&) = delete;

    void Sound(Beep beep) override;

private:
    void Play(Beep beep);

    ca_context* m_context = nullptr;
    bool m_contextFailed = false;
    QObject m_scheduler; // owns the pending delayed beeps
    QElapsedTimer m_clock;
    qint64 m_nextFree = 0; // when the next beep may start, on m_clock
};

} // namespace norvane::ui
