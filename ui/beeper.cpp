#include "beeper.h"

#include <QApplication>
#include <QTimer>
#include <algorithm>
#include <canberra.h>

namespace norvane::ui {
namespace {

// A mistake and a completion can be due from one click; spaced like this they are heard as two
// beeps instead of one.
constexpr qint64 BeepSpacingMs = 200;

} // namespace

DesktopBeeper::DesktopBeeper() {
    m_clock.start();
}

DesktopBeeper::~DesktopBeeper() {
    if (m_context != nullptr) {
        ca_context_destroy(m_context);
    }
}

void DesktopBeeper::Sound(Beep) {
    const qint64 now = m_clock.elapsed();
    const qint64 start = std::max(now, m_nextFree);
    m_nextFree = start + BeepSpacingMs;
    if (start == now) {
        Play();
    } else {
        QTimer::singleShot(static_cast<int>(start - now), &m_scheduler, [this] { Play(); });
    }
}

void DesktopBeeper::Play() {
    // The context is made on the first beep, not at start-up: most windows never beep, and
    // opening the sound system costs time.
    if (m_context == nullptr && !m_contextFailed) {
        if (ca_context_create(&m_context) != CA_SUCCESS) {
            m_context = nullptr;
            m_contextFailed = true;
        } else {
            ca_context_change_props(m_context, CA_PROP_APPLICATION_NAME, "Norvane",
                                    CA_PROP_APPLICATION_ID, "org.norvane.Norvane", nullptr);
        }
    }
    if (m_context != nullptr &&
        ca_context_play(m_context, 0, CA_PROP_EVENT_ID, "bell", CA_PROP_EVENT_DESCRIPTION,
                        "Norvane", nullptr) == CA_SUCCESS) {
        return;
    }
    QApplication::beep();
}

} // namespace norvane::ui
