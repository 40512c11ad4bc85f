#include "beeper.h"

#include <QApplication>
#include <QFile>
#include <QStandardPaths>
#include <canberra.h>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <cstring>
#include <dlfcn.h>
#include <link.h>
#include <mutex>
#include <pthread.h>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace norvane::ui {
namespace {

using Clock = std::chrono::steady_clock;

// A mistake and a completion can be due from one click; spaced like this they are heard as two
// beeps instead of one.
constexpr auto BeepSpacing = std::chrono::milliseconds(200);

// Beeps that may wait behind the one being played. A stuck sound server would otherwise collect
// every mistake made meanwhile and play them all at once when it came back.
constexpr std::size_t MaxWaiting = 4;

// How long closing the window waits for a sound thread that is still inside the sound system.
// An idle thread ends in microseconds; one that is stuck is left behind, and the process ends
// without it.
constexpr auto StuckThreadWait = std::chrono::milliseconds(500);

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
    decltype(&ca_context_set_driver) setDriver = nullptr;
    decltype(&ca_context_change_props) changeProps = nullptr;
    decltype(&ca_context_play) play = nullptr;
};

template <class F> void Find(void* lib, F& function, const char* name) {
    function = reinterpret_cast<F>(dlsym(lib, name));
}

// The library's functions, or nullptr when it is not installed.
const Canberra* OpenCanberra() {
    static const Canberra* const api = []() -> const Canberra* {
        void* lib = dlopen("libcanberra.so.0", RTLD_LAZY | RTLD_LOCAL);
        if (lib == nullptr) {
            return nullptr;
        }
        static Canberra found;
        Find(lib, found.create, "ca_context_create");
        Find(lib, found.destroy, "ca_context_destroy");
        Find(lib, found.setDriver, "ca_context_set_driver");
        Find(lib, found.changeProps, "ca_context_change_props");
        Find(lib, found.play, "ca_context_play");
        if (!found.create || !found.destroy || !found.setDriver || !found.changeProps ||
            !found.play) {
            return nullptr;
        }
        return &found; // the library stays loaded for the life of the process
    }();
    return api;
}

// libcanberra loads its backend (libcanberra-alsa.so, libcanberra-pulse.so) as a module when a
// context opens and unloads it when the context is destroyed. Its ALSA backend plays each sound on
// a thread of its own that, when the context is destroyed while the sound plays, runs the last
// instructions of the module after ca_context_destroy() has returned: unloaded, the thread crashed.
// The sound thread closes contexts while sounds play (after a failure, at the end), so the modules
// that are loaded stay loaded, as libcanberra itself does.
int CollectBackend(dl_phdr_info* info, std::size_t, void* found) {
    const char* path = info->dlpi_name;
    const char* slash = path != nullptr ? std::strrchr(path, '/') : nullptr;
    if (slash != nullptr && std::strncmp(slash + 1, "libcanberra-", 12) == 0) {
        static_cast<std::vector<QByteArray>*>(found)->push_back(QByteArray(path));
    }
    return 0;
}

void KeepBackendsLoaded() {
    std::vector<QByteArray> backends;
    dl_iterate_phdr(&CollectBackend, &backends); // no dlopen() while the loader's list is held
    for (const QByteArray& path : backends) {
        // Takes a reference that is never given back, and marks the module never to be unloaded.
        dlopen(path.constData(), RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
    }
}

// ALSA reports every device it cannot open on standard error: with no sound card and no sound
// server, each mistake printed eight "ALSA lib ... cannot find card" lines through libcanberra's
// ALSA backend. The failure is already answered by the toolkit's beep, so ALSA's messages are
// silenced. For the whole process, not only the sound thread: libcanberra's ALSA backend plays
// each sound on a thread of its own, and the game uses ALSA for nothing else.
void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

void SilenceAlsa() {
    void* lib = dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL);
    if (lib == nullptr) {
        return; // no ALSA, nothing to silence
    }
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(Handler);
    if (auto setHandler = reinterpret_cast<SetHandler>(dlsym(lib, "snd_lib_error_set_handler"))) {
        setHandler(&IgnoreAlsaError);
    }
    // The library stays loaded: the handler is registered with it for the process's life.
}

// The freedesktop theme's bell, looked up in the XDG data folders as libcanberra looks up its
// "bell" event, or empty. The sound is played by its file name because libcanberra keeps a lookup
// cache file in ~/.cache for every event id it resolves itself, and the game writes no file.
QByteArray BellFile() {
    for (const char* name : {"bell.oga", "bell.ogg", "bell.wav"}) {
        const QString path =
            QStandardPaths::locate(QStandardPaths::GenericDataLocation,
                                   QStringLiteral("sounds/freedesktop/stereo/") +
                                       QLatin1String(name));
        if (!path.isEmpty()) {
            return QFile::encodeName(path);
        }
    }
    return {};
}

// The PulseAudio client library takes client properties from the environment. libcanberra's
// PulseAudio backend names the sound itself, but through ALSA's PulseAudio plugin the sound
// server would only see "ALSA plug-in [norvane]"; set here, before the sound thread exists, the
// names reach the server on either backend. A variable the player set is left alone.
void NameTheSoundForPulseAudio(const QByteArray& name, const QByteArray& id) {
    const std::pair<const char*, QByteArray> props[] = {
        {"application.name", name},
        {"application.id", id},
        {"event.id", QByteArrayLiteral("bell")},
        {"media.role", QByteArrayLiteral("event")},
    };
    for (const auto& [key, value] : props) {
        const QByteArray plain = QByteArrayLiteral("PULSE_PROP_") + key;
        const QByteArray overriding = QByteArrayLiteral("PULSE_PROP_OVERRIDE_") + key;
        if (!value.isEmpty() && !qEnvironmentVariableIsSet(plain.constData()) &&
            !qEnvironmentVariableIsSet(overriding.constData())) {
            qputenv(overriding.constData(), value);
        }
    }
}

} // namespace

struct DesktopBeeper::Shared {
    // Fixed before the sound thread starts.
    QByteArray driver;
    QByteArray appName;
    QByteArray appId;

    mutable std::mutex mutex;
    std::condition_variable wake;     // a beep is waiting, or the beeper is going
    std::condition_variable finished; // the sound thread is done
    std::deque<Beep> waiting;
    bool stopping = false;
    bool done = false;
    QObject* bellRinger = nullptr; // cleared when the beeper goes
    Outcomes tally;

    std::thread thread; // used by the window's thread only
    bool started = false;

    // The sound thread's own.
    ca_context* context = nullptr;
    QByteArray bellFile;
    bool bellLookedUp = false;

    void Run();
    bool Play(Beep beep);
    bool OpenContext(const Canberra& canberra);
    void CloseContext();
};

void DesktopBeeper::Shared::Run() {
    pthread_setname_np(pthread_self(), "norvane-sound");
    SilenceAlsa();
    Clock::time_point nextStart; // the earliest moment the next beep may start
    std::unique_lock lock(mutex);
    for (;;) {
        wake.wait(lock, [this] { return stopping || !waiting.empty(); });
        if (stopping || wake.wait_until(lock, nextStart, [this] { return stopping; })) {
            break;
        }
        const Beep beep = waiting.front();
        waiting.pop_front();
        lock.unlock();
        nextStart = Clock::now() + BeepSpacing;
        const bool played = Play(beep); // may wait for as long as the sound server does
        lock.lock();
        if (stopping) {
            break;
        }
        if (played) {
            ++tally.played;
        } else {
            ++tally.belled;
            // The toolkit's beep goes through the window system's connection, which belongs to
            // the window's thread.
            QMetaObject::invokeMethod(
                bellRinger, [] { QApplication::beep(); }, Qt::QueuedConnection);
        }
    }
    lock.unlock();
    CloseContext();
    lock.lock();
    done = true;
    finished.notify_all();
}

bool DesktopBeeper::Shared::Play(Beep beep) {
    const Canberra* canberra = OpenCanberra();
    if (canberra == nullptr) {
        return false;
    }
    if (!bellLookedUp) {
        bellFile = BellFile();
        bellLookedUp = true;
    }
    if (bellFile.isEmpty()) {
        return false;
    }
    // A context that played before may have lost its server since (killed, restarted): it is
    // closed and the beep tried once more on a new connection. A new context that fails means
    // the server is not there now; the next beep tries again.
    for (;;) {
        const bool fresh = context == nullptr;
        if (fresh && !OpenContext(*canberra)) {
            return false;
        }
        const char* description = Description(beep);
        if (canberra->play(context, 0, CA_PROP_MEDIA_FILENAME, bellFile.constData(),
                           CA_PROP_MEDIA_NAME, description, CA_PROP_EVENT_DESCRIPTION,
                           description, CA_PROP_MEDIA_ROLE, "event",
                           CA_PROP_CANBERRA_CACHE_CONTROL, "never", nullptr) == CA_SUCCESS) {
            return true;
        }
        CloseContext();
        if (fresh) {
            return false;
        }
    }
}

bool DesktopBeeper::Shared::OpenContext(const Canberra& canberra) {
    if (canberra.create(&context) != CA_SUCCESS) {
        context = nullptr;
        return false;
    }
    if (!driver.isEmpty() && canberra.setDriver(context, driver.constData()) != CA_SUCCESS) {
        CloseContext();
        return false;
    }
    // The sound server lists the sound under the names the program gives itself. The event id
    // is a property of the context rather than of each sound: on a sound, libcanberra would look
    // it up through its cache file; here it only travels to the server.
    if (!appName.isEmpty()) {
        canberra.changeProps(context, CA_PROP_APPLICATION_NAME, appName.constData(), nullptr);
    }
    if (!appId.isEmpty()) {
        canberra.changeProps(context, CA_PROP_APPLICATION_ID, appId.constData(), nullptr);
    }
    canberra.changeProps(context, CA_PROP_EVENT_ID, "bell", nullptr);
    return true;
}

void DesktopBeeper::Shared::CloseContext() {
    if (context != nullptr) {
        KeepBackendsLoaded();
        OpenCanberra()->destroy(context);
        context = nullptr;
    }
}

DesktopBeeper::DesktopBeeper(QByteArray driver) : m_shared(std::make_shared<Shared>()) {
    m_shared->driver = std::move(driver);
    m_shared->appName = QApplication::applicationName().toUtf8();
    m_shared->appId = QGuiApplication::desktopFileName().toUtf8();
    m_shared->bellRinger = &m_bellRinger;
    NameTheSoundForPulseAudio(m_shared->appName, m_shared->appId);
}

DesktopBeeper::~DesktopBeeper() {
    Shared& shared = *m_shared;
    std::unique_lock lock(shared.mutex);
    shared.stopping = true;
    shared.bellRinger = nullptr;
    shared.waiting.clear();
    shared.wake.notify_all();
    if (!shared.thread.joinable()) {
        return;
    }
    const bool ended = shared.finished.wait_for(lock, StuckThreadWait, [&] { return shared.done; });
    lock.unlock();
    if (ended) {
        shared.thread.join();
    } else {
        // It holds its own share of the state and ends by itself if the server ever answers.
        shared.thread.detach();
    }
}

void DesktopBeeper::Sound(Beep beep) {
    Shared& shared = *m_shared;
    // The thread starts with the first beep: many games never beep.
    if (!shared.started) {
        shared.started = true;
        try {
            shared.thread = std::thread([self = m_shared] { self->Run(); });
        } catch (const std::system_error&) {
            // No thread to be had: the toolkit's beep never waits, so it stands in for good.
        }
    }
    if (!shared.thread.joinable()) {
        QApplication::beep();
        return;
    }
    const std::lock_guard lock(shared.mutex);
    if (shared.waiting.size() >= MaxWaiting) {
        ++shared.tally.dropped;
        return;
    }
    shared.waiting.push_back(beep);
    shared.wake.notify_one();
}

DesktopBeeper::Outcomes DesktopBeeper::Tally() const {
    const std::lock_guard lock(m_shared->mutex);
    return m_shared->tally;
}

} // namespace norvane::ui
