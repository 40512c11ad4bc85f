// Which platform the game asks Qt for, from the session's variables and the decoration plugins Qt
// has: on GNOME's Wayland session X11 where Qt has no title bar made for GNOME (Qt 6.4's only one
// is its own), Qt's own choice where it has one (Qt 6.8's adwaita); every other desktop, and every
// choice the player made, left as it is.
#include "window_system.h"

#include <QLibraryInfo>
#include <QTest>
#include <QVersionNumber>

namespace norvane::ui::test {

class WindowSystemTest : public QObject {
    Q_OBJECT

private slots:
    void choice_data() {
        QTest::addColumn<QByteArray>("sessionType");
        QTest::addColumn<QByteArray>("currentDesktop");
        QTest::addColumn<QByteArray>("platform");   // the player's QT_QPA_PLATFORM
        QTest::addColumn<QByteArray>("decoration"); // the player's QT_WAYLAND_DECORATION
        QTest::addColumn<bool>("xDisplay");
        QTest::addColumn<QStringList>("plugins");
        QTest::addColumn<QByteArray>("expected");
        const QByteArray wayland = "wayland";
        const QByteArray gnome = "GNOME";
        const QByteArray none;
        const QStringList qt64{"bradient"};
        const QStringList qt68{"adwaita", "bradient"};
        const QByteArray x11 = "xcb;wayland";

        QTest::newRow("GNOME, Qt 6.4: X11")
            << wayland << gnome << none << none << true << qt64 << x11;
        QTest::newRow("GNOME, Qt 6.8: Qt's adwaita")
            << wayland << gnome << none << none << true << qt68 << none;
        QTest::newRow("GNOME, a plugin keyed gnome")
            << wayland << gnome << none << none << true << QStringList{"bradient", "gnome"} << none;
        QTest::newRow("keys in capitals")
            << wayland << gnome << none << none << true << QStringList{"Adwaita"} << none;
        QTest::newRow("GNOME, no decoration plugin at all: X11")
            << wayland << gnome << none << none << true << QStringList() << x11;
        QTest::newRow("GNOME without an X server: Qt's own")
            << wayland << gnome << none << none << false << qt64 << none;
        QTest::newRow("Ubuntu's GNOME")
            << wayland << QByteArray("ubuntu:GNOME") << none << none << true << qt64 << x11;
        QTest::newRow("GNOME Classic")
            << wayland << QByteArray("GNOME-Classic:GNOME") << none << none << true << qt64 << x11;
        QTest::newRow("in small letters")
            << wayland << QByteArray("gnome") << none << none << true << qt64 << x11;
        QTest::newRow("a name that only contains GNOME")
            << wayland << QByteArray("GNOMEish") << none << none << true << qt64 << none;
        QTest::newRow("GNOME on X11")
            << QByteArray("x11") << gnome << none << none << true << qt64 << none;
        QTest::newRow("no session type") << none << gnome << none << none << true << qt64 << none;
        QTest::newRow("KDE: KWin draws the title bar")
            << wayland << QByteArray("KDE") << none << none << true << qt64 << none;
        QTest::newRow("sway: sway draws the title bar")
            << wayland << QByteArray("sway") << none << none << true << qt64 << none;
        QTest::newRow("weston, which names no desktop: Qt's own title bar")
            << wayland << none << none << none << true << qt64 << none;
        QTest::newRow("the player's Wayland")
            << wayland << gnome << wayland << none << true << qt64 << none;
        QTest::newRow("the player's X11")
            << wayland << gnome << QByteArray("xcb") << none << true << qt64 << none;
        QTest::newRow("the player's title bar")
            << wayland << gnome << none << QByteArray("bradient") << true << qt64 << none;
    }

    void choice() {
        QFETCH(QByteArray, sessionType);
        QFETCH(QByteArray, currentDesktop);
        QFETCH(QByteArray, platform);
        QFETCH(QByteArray, decoration);
        QFETCH(bool, xDisplay);
        QFETCH(QStringList, plugins);
        QFETCH(QByteArray, expected);
        const SessionFacts session{platform,       decoration, sessionType,
                                   currentDesktop, xDisplay,   [plugins] { return plugins; }};
        QCOMPARE(ChoosePlatform(session), expected);
    }

    // The title bars Qt brings are found in its own plugin folder, where no QT_PLUGIN_PATH names
    // it: its own one on every version, and from Qt 6.8 on GNOME's, with which the game stays on
    // Wayland there.
    void findsQtsOwnTitleBars() {
        qunsetenv("QT_PLUGIN_PATH");
        const QStringList plugins = DecorationPlugins();
        QVERIFY2(plugins.contains(QLatin1String("bradient")), qPrintable(plugins.join(' ')));
        if (QLibraryInfo::version() >= QVersionNumber(6, 8)) {
            QVERIFY2(plugins.contains(QLatin1String("adwaita")), qPrintable(plugins.join(' ')));
        }
    }
};

} // namespace norvane::ui::test

QTEST_APPLESS_MAIN(norvane::ui::test::WindowSystemTest)
#include "window_system_test.moc"
