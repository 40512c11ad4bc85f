#include "beeper.h"

#include <QApplication>
#include <QTimer>
#include <algorithm>
#include <canberra.h>
#include <dlfcn.h>

namespace norvane::ui {
namespace {

// A mistake and a completion can be due from one click; spaced like this they are heard as two
// beeps instead of one.
constexpr qint64 BeepSpacingMs = 200;

// What the sound server may show for the sound.
const char* Description(Beep beep) {
    return beep == Beep::Mistake ? "お手つき" : "正解";
}

// libcanberra is opened on the first beep instead of being linked: many games never beep, and
// linked, it and the six libraries it brings (Vorbis, Ogg, tdb, ltdl...) would be loaded and
// relocated before the window shows, and stay resident for nothing.
struct Canberra {
    decltype(&ca_context_create) create = nullptr;
    decltype(&ca_context_destroy) destroy = nullptr;
    decltype(&ca_context_change_props) changeProps = nullptr;
    decltype(&ca_context_play) play = nullptr;
};

// The library's functions, or nullptr when it is not installed.
const Canberra* OpenCanberra() {
    static const Canberra* const api = []() -> const Canberra* {
        void* lib = dlopen("libcanberra.so.0", RTLD_LAZY | RTLD_LOCAL);
        if (lib == nullptr) {
            return nullptr;
        }
        static Canberra found;
        found.create = reinterpret_cast<decltype(found.create)>(dlsym(lib, "ca_context_create"));
        found.destroy = reinterpret_cast<decltype(found.destroy)>(dlsym(lib, "ca_context_destroy"));
        found.changeProps =
            reinterpret_cast<decltype(found.changeProps)>(dlsym(lib, "ca_context_change_props"));
        found.play = reinterpret_cast<decltype(found.play)>(dlsym(lib, "ca_context_play"));
        if (!found.create || !found.destroy || !found.changeProps || !found.play) {
            return nullptr;
        }
        return &found; // the library stays loaded for the life of the process
    }();
    return api;
}

} // namespace

DesktopBeeper::DesktopBeeper() {
    m_clock.start();
}

DesktopBeeper::~DesktopBeeper() {
    if (m_context != nullptr) {
        OpenCanberra()->destroy(m_context);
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
        const Canberra* canberra = OpenCanberra();
        if (canberra == nullptr || canberra->create(&m_context) != CA_SUCCESS) {
            m_context = nullptr;
            m_contextFailed = true;
        } else {
            // The sound server lists the sound under the names the program gives itself.
            const QByteArray name = QApplication::applicationName().toUtf8();
            const QByteArray id = QGuiApplication::desktopFileName().toUtf8();
            canberra->changeProps(m_context, CA_PROP_APPLICATION_NAME, name.constData(), nullptr);
            if (!id.isEmpty()) {
                canberra->changeProps(m_context, CA_PROP_APPLICATION_ID, id.constData(), nullptr);
            }
        }
    }
    if (m_context != nullptr &&
        OpenCanberra()->play(m_context, 0, CA_PROP_EVENT_ID, "bell", CA_PROP_EVENT_DESCRIPTION,
                             Description(beep), nullptr) == CA_SUCCESS) {
        return;
    }
    QApplication::beep();
}

} // namespace norvane::ui
