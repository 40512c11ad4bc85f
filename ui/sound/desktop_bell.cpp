#include "desktop_bell.h"

#include <QFile>
#include <QStandardPaths>
#include <canberra.h>
#include <cstring>
#include <dlfcn.h>
#include <link.h>
#include <vector>

namespace norvane::ui {
namespace {

// What the sound server may show for the sound.
const char* Description(Beep beep) {
    return beep == Beep::Mistake ? "お手つき" : "正解";
}

template <class F> void Find(void* lib, F& function, const char* name) {
    function = reinterpret_cast<F>(dlsym(lib, name));
}

// The library's own declarations fit the calls the bell makes (an unevaluated check: nothing
// links).
static_assert(sizeof(SoundLibrary{&ca_context_create, &ca_context_destroy, &ca_context_set_driver,
                                  &ca_context_change_props, &ca_context_play}) > 0);

// libcanberra loads its backend (libcanberra-alsa.so, libcanberra-pulse.so) as a module when a
// context opens and unloads it when the context is destroyed. Its ALSA backend plays each sound on
// a thread of its own that, when the context is destroyed while the sound plays, runs the last
// instructions of the module after ca_context_destroy() has returned: unloaded, the thread crashed.
// Contexts are closed while sounds play (after a failure, at the end), so the modules that are
// loaded stay loaded, as libcanberra itself does.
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
// silenced. For the whole process: libcanberra's ALSA backend plays each sound on a thread of its
// own, and the game uses ALSA for nothing else.
void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

void SilenceAlsa() {
    static const bool silenced = [] {
        void* lib = dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL);
        if (lib == nullptr) {
            return false; // no ALSA, nothing to silence
        }
        using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
        using SetHandler = int (*)(Handler);
        auto setHandler = reinterpret_cast<SetHandler>(dlsym(lib, "snd_lib_error_set_handler"));
        // The library stays loaded: the handler is registered with it for the process's life.
        return setHandler != nullptr && setHandler(&IgnoreAlsaError) == 0;
    }();
    (void)silenced;
}

// The freedesktop theme's bell, looked up in the XDG data folders as libcanberra looks up its
// "bell" event, or empty. The sound is played by its file name because libcanberra keeps a lookup
// cache file in ~/.cache for every event id it resolves itself, and the game writes no file.
QByteArray BellFile() {
    for (const char* name : {"bell.oga", "bell.ogg", "bell.wav"}) {
        const QString path = QStandardPaths::locate(QStandardPaths::GenericDataLocation,
                                                    QStringLiteral("sounds/freedesktop/stereo/") +
                                                        QLatin1String(name));
        if (!path.isEmpty()) {
            return QFile::encodeName(path);
        }
    }
    return {};
}

} // namespace

// libcanberra is opened on the first beep instead of being linked: many games never beep, and
// linked, it and the libraries it brings (Vorbis, Ogg, tdb, ltdl...) would be loaded and
// relocated before the window shows, and stay resident for nothing (bench/README.md).
const SoundLibrary* Canberra() {
    static const SoundLibrary* const api = []() -> const SoundLibrary* {
        void* lib = dlopen("libcanberra.so.0", RTLD_LAZY | RTLD_LOCAL);
        if (lib == nullptr) {
            return nullptr;
        }
        static SoundLibrary found{};
        Find(lib, found.create, "ca_context_create");
        Find(lib, found.destroy, "ca_context_destroy");
        Find(lib, found.setDriver, "ca_context_set_driver");
        Find(lib, found.changeProps, "ca_context_change_props");
        Find(lib, found.play, "ca_context_play");
        if (!found.create || !found.destroy || !found.setDriver || !found.changeProps ||
            !found.play) {
            return nullptr;
        }
        SilenceAlsa();
        return &found; // the library stays loaded for the life of the process
    }();
    return api;
}

DesktopBell::DesktopBell(QByteArray driver, QByteArray appName, QByteArray appId,
                         const SoundLibrary* (*library)())
    : m_driver(std::move(driver)), m_appName(std::move(appName)), m_appId(std::move(appId)),
      m_openLibrary(library) {}

DesktopBell::~DesktopBell() {
    CloseContext();
}

bool DesktopBell::Play(Beep beep) {
    m_library = m_openLibrary();
    if (m_library == nullptr) {
        return false;
    }
    if (!m_bellLookedUp) {
        m_bellFile = BellFile();
        m_bellLookedUp = true;
    }
    if (m_bellFile.isEmpty()) {
        return false;
    }
    // A context that played before may have lost its server since (killed, restarted): it is
    // closed and the beep tried once more on a new connection. A new context that fails means
    // the server is not there now; the next beep tries again.
    for (;;) {
        const bool fresh = m_context == nullptr;
        if (fresh && !OpenContext()) {
            return false;
        }
        const char* description = Description(beep);
        if (m_library->play(m_context, 0, CA_PROP_MEDIA_FILENAME, m_bellFile.constData(),
                            CA_PROP_MEDIA_NAME, description, CA_PROP_EVENT_DESCRIPTION, description,
                            CA_PROP_MEDIA_ROLE, "event", CA_PROP_CANBERRA_CACHE_CONTROL, "never",
                            nullptr) == CA_SUCCESS) {
            return true;
        }
        CloseContext();
        if (fresh) {
            return false;
        }
    }
}

bool DesktopBell::OpenContext() {
    const SoundLibrary& library = *m_library;
    if (library.create(&m_context) != CA_SUCCESS) {
        m_context = nullptr;
        return false;
    }
    if (!m_driver.isEmpty() && library.setDriver(m_context, m_driver.constData()) != CA_SUCCESS) {
        CloseContext();
        return false;
    }
    // The sound server lists the sound under the names the program gives itself. The event id
    // is a property of the context rather than of each sound: on a sound, libcanberra would look
    // it up through its cache file; here it only travels to the server.
    if (!m_appName.isEmpty()) {
        library.changeProps(m_context, CA_PROP_APPLICATION_NAME, m_appName.constData(), nullptr);
    }
    if (!m_appId.isEmpty()) {
        library.changeProps(m_context, CA_PROP_APPLICATION_ID, m_appId.constData(), nullptr);
    }
    library.changeProps(m_context, CA_PROP_EVENT_ID, "bell", nullptr);
    return true;
}

void DesktopBell::CloseContext() {
    if (m_context != nullptr) {
        KeepBackendsLoaded();
        m_library->destroy(m_context);
        m_context = nullptr;
    }
}

} // namespace norvane::ui
