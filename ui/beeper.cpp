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

// What the sound server may show for the sound.
const char* Description(Beep beep) {
    return beep == Beep::Mistake ? "お手つき" : "正解";
}

} // namespace

DesktopBeeper::DesktopBeeper() {
    m_clock.start();
}

DesktopBeeper::~DesktopBeeper() {
    if (m_context != nullptr) {
        ca_context_destroy(m_context);
    }
}

void DesktopBeeper::Sound(Beep beep) {
    const qint64 now = m_clock.elapsed();
    const qint64 start = std::max(now, m_nextFree);
    m_nextFree = start + BeepSpacingMs;
    if (start == now) {
        Play(beep);
    } else {
        QTimer::singleShot(static_cast<int>(start - now), &m_scheduler,
                           [this, beep] { Play(beep); });
    }
}

void DesktopBeeper::Play(Beep beep) {
    // The context is made on the first beep, not at start-up: many games never beep, and
    // opening the sound system takes time.
    if (m_context == nullptr && !m_contextFailed) {
        if (ca_context_create(&m_context) != CA_SUCCESS) {
            m_context = nullptr;
            m_contextFailed = true;
        } else {
            // The sound server lists the sound under the names the program gives itself.
            const QByteArray name = QApplication::applicationName().toUtf8();
            const QByteArray id = QGuiApplication::desktopFileName().toUtf8();
            ca_context_change_props(m_context, CA_PROP_APPLICATION_NAME, name.constData(), nullptr);
            if (!id.isEmpty()) {
                ca_context_change_props(m_context, CA_PROP_APPLICATION_ID, id.constData(), nullptr);
            }
        }
    }
    if (m_context != nullptr &&
        ca_context_play(m_context, 0, CA_PROP_EVENT_ID, "bell", CA_PROP_EVENT_DESCRIPTION,
                        Description(beep), nullptr) == CA_SUCCESS) {
        return;
    }
    QApplication::beep();
}

} // namespace norvane::ui
