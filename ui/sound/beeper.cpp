#include "beeper.h"

#include "desktop_bell.h"

#include <QApplication>
#include <memory>
#include <utility>

namespace norvane::ui {
namespace {

// Through ALSA's PulseAudio plugin the sound server would list the sound only as "ALSA plug-in
// [norvane]": the plugin names its connection itself, and libcanberra's ALSA backend cannot pass
// names on. libpulse takes properties from the environment for every connection the process
// makes, so they are set only when the bell goes through ALSA, and before the queue's thread
// exists. libcanberra's PulseAudio backend names the sound itself. A variable the player set is
// left alone.
void NameTheSoundForAlsaPlugin(const QByteArray& name, const QByteArray& id) {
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

BeepQueue::Player BellPlayer(QByteArray driver) {
    const QByteArray name = QApplication::applicationName().toUtf8();
    const QByteArray id = QGuiApplication::desktopFileName().toUtf8();
    if (driver == "alsa") {
        NameTheSoundForAlsaPlugin(name, id);
    }
    auto bell = std::make_shared<DesktopBell>(std::move(driver), name, id);
    return [bell](Beep beep) { return bell->Play(beep); };
}

} // namespace

DesktopBeeper::DesktopBeeper(QByteArray driver)
    : m_queue(BellPlayer(std::move(driver)), [this](Beep) {
          // The toolkit's beep goes through the window system's connection, which belongs to the
          // window's thread.
          QMetaObject::invokeMethod(
              &m_bellRinger, [] { QApplication::beep(); }, Qt::QueuedConnection);
      }) {}

} // namespace norvane::ui
