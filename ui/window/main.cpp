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
#include <QEvent>
#include <QWindow>

namespace {

// Gives the application its icon once `window` has put its first frame on the screen. The icon
// every window of the game carries: on X11 Qt hands it to the window manager as _NET_WM_ICON, which
// taskbars and window switchers show whether or not the game is installed (they read it again when
// it changes); Wayland desktops find the installed icon through the desktop file name instead. Set
// before the window exists, Qt would build every size twice before the first frame, once as it
// makes the X window and once more as the widget takes the icon; set after, once, and the window
// shows without waiting for it.
class IconAfterFirstFrame final : public QObject {
public:
    explicit IconAfterFirstFrame(QWindow* window) : QObject(window) {
        window->installEventFilter(this);
    }

private:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // The window paints and flushes its first frame while it handles its first exposure; the
        // icon is posted behind that.
        if (event->type() == QEvent::Expose && static_cast<QWindow*>(watched)->isExposed()) {
            watched->removeEventFilter(this);
            QMetaObject::invokeMethod(
                this, [] { QApplication::setWindowIcon(norvane::assets::WindowIcon()); },
                Qt::QueuedConnection);
        }
        return false;
    }
};

} // namespace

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
    norvane::ui::UseLightStyle();
    norvane::ui::LoadQtTranslation();
    // Everything an assistive-technology client sees or sends goes through it, before any window.
    norvane::ui::Access access;
    // The fonts, before any widget.
    const norvane::ui::StartedFonts fonts = norvane::ui::SetUpFonts();
    norvane::ui::DesktopBeeper beeper;
    norvane::ui::MainWindow window(beeper, access, fonts.designFace);
    window.show();
    new IconAfterFirstFrame(window.windowHandle());
    return QApplication::exec();
}
