/*
 * Chooses Qt's platform before the application exists. ChoosePlatformForSession gathers the
 * environment into SessionFacts, ChoosePlatform decides, and only a non-empty answer is written to
 * QT_QPA_PLATFORM. DecorationPlugins is passed as a function, so the plugin folders are scanned
 * only once every environment test already points to GNOME's Wayland session with an X server.
 */
#include "window_system.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QLibraryInfo>
#include <QPluginLoader>
#include <QtGlobal>
#include <algorithm>

namespace norvane::ui {
namespace {

// XDG_CURRENT_DESKTOP names the desktop and those it derives from ("ubuntu:GNOME",
// "GNOME-Classic:GNOME"); any of them may be GNOME's.
bool IsGnome(const QByteArray& currentDesktop) {
    // "ubuntu:GNOME" splits into "ubuntu" and "GNOME"; the second matches, with case ignored.
    const QList<QByteArray> names = currentDesktop.split(':');
    return std::any_of(names.begin(), names.end(), [](const QByteArray& name) {
        return name.compare("GNOME", Qt::CaseInsensitive) == 0;
    });
}

} // namespace

QStringList DecorationPlugins() {
    QStringList folders =
        qEnvironmentVariable("QT_PLUGIN_PATH").split(QDir::listSeparator(), Qt::SkipEmptyParts);
    // Qt's own folder is searched after the player's; a key found in both is listed twice, which
    // the contains test in ChoosePlatform tolerates.
    folders.append(QLibraryInfo::path(QLibraryInfo::PluginsPath));
    QStringList keys;
    for (const QString& folder : folders) {
        const QDir plugins(folder + QLatin1String("/wayland-decoration-client"));
        for (const QString& file : plugins.entryList(QDir::Files)) {
            // Reads the plugin's embedded metadata without loading it; a file that is not a plugin
            // yields no keys.
            const QJsonObject meta = QPluginLoader(plugins.filePath(file)).metaData();
            for (const QJsonValue key : meta.value(QLatin1String("MetaData"))
                                            .toObject()
                                            .value(QLatin1String("Keys"))
                                            .toArray()) {
                keys.append(key.toString());
            }
        }
    }
    return keys;
}

QByteArray ChoosePlatform(const SessionFacts& session) {
    // Any player choice, any other session or desktop, or no DISPLAY ends here with an empty
    // answer.
    if (session.sessionType != "wayland" || !IsGnome(session.currentDesktop) ||
        !session.platform.isEmpty() || !session.decoration.isEmpty() || !session.xDisplay) {
        return {};
    }
    // Qt takes a plugin of either key for GNOME by itself.
    const QStringList plugins = session.decorations ? session.decorations() : QStringList();
    if (plugins.contains(QLatin1String("adwaita"), Qt::CaseInsensitive) ||
        plugins.contains(QLatin1String("gnome"), Qt::CaseInsensitive)) {
        return {};
    }
    return "xcb;wayland";
}

void ChoosePlatformForSession() {
    const SessionFacts session{
        qgetenv("QT_QPA_PLATFORM"),           qgetenv("QT_WAYLAND_DECORATION"),
        qgetenv("XDG_SESSION_TYPE"),          qgetenv("XDG_CURRENT_DESKTOP"),
        qEnvironmentVariableIsSet("DISPLAY"), DecorationPlugins};
    const QByteArray platform = ChoosePlatform(session);
    // An empty answer leaves QT_QPA_PLATFORM untouched, so the player's own value stays.
    if (!platform.isEmpty()) {
        qputenv("QT_QPA_PLATFORM", platform);
    }
}

} // namespace norvane::ui
