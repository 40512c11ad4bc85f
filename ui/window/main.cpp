// Norvane: a kanji placement puzzle in one window.
#include "beeper.h"
#include "fonts.h"
#include "light_theme.h"
#include "main_window.h"
#include "norvane/app_identity.h"
#include "norvane/assets.h"
#include "qt_translation.h"
#include "window_system.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    // The names tie the window to the installed desktop entry and icon: the application name
    // becomes the X11 window class, the desktop file name the Wayland app id.
    QApplication::setApplicationName(QString::fromLatin1(norvane::identity::ApplicationName));
    QApplication::setOrganizationName(QString::fromLatin1(norvane::identity::OrganizationName));
    QApplication::setOrganizationDomain(QString::fromLatin1(norvane::identity::OrganizationDomain));
    QGuiApplication::setDesktopFileName(QString::fromLatin1(norvane::identity::ApplicationId));

    // On X11 the window's pixels reach the server through the socket rather than through shared
    // memory. With shared memory Qt makes a round trip to the server before it repaints a region
    // it has sent before, so the running clock woke the program three to four times a second
    // instead of once, and a click waited for the server before its repaint. The window is small:
    // copying its pixels costs less than the round trips. A player who set the variable keeps
    // their own choice.
    if (!qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM")) {
        qputenv("QT_XCB_NO_MITSHM", "1");
    }

    // On GNOME's Wayland session, X11 where Qt has no title bar made for that desktop.
    norvane::ui::ChoosePlatformForSession();

    QApplication app(argc, argv);
    // The icon every window of the game carries. On X11 Qt hands it to the window manager as
    // _NET_WM_ICON, which taskbars and window switchers show whether or not the game is installed;
    // Wayland desktops find the installed icon through the desktop file name instead.
    QApplication::setWindowIcon(norvane::assets::WindowIcon());
    norvane::ui::UseLightStyle();
    norvane::ui::LoadQtTranslation();
    norvane::ui::AddDesignFaceAsFallback();
    norvane::ui::DesktopBeeper beeper;
    norvane::ui::MainWindow window(beeper);
    window.show();
    return QApplication::exec();
}
