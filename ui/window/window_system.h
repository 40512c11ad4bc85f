// Which of Qt's platforms the window takes on GNOME's Wayland session. There the compositor leaves
// the title bar to the program. Qt 6.8 and later draw one like the desktop's own (their adwaita
// decorations), with the buttons the desktop's layout asks for; Qt 6.4's only title bar (bradient)
// has minimize, maximize and close buttons, though the window's size is fixed and maximize does
// nothing, and looks like no other window there. Where Qt has no GNOME title bar, the window goes
// to the session's X server (Xwayland) instead: GNOME's window manager draws its own title bar
// there, with only the buttons the window can use, and tells the window the work area.
#pragma once

#include <QByteArray>
#include <QStringList>
#include <functional>

namespace norvane::ui {

// What the session says, from its environment, and what Qt brings.
struct SessionFacts {
    QByteArray platform;       // QT_QPA_PLATFORM: the player's choice of Qt's platform, if any
    QByteArray decoration;     // QT_WAYLAND_DECORATION: the player's choice of title bar, if any
    QByteArray sessionType;    // XDG_SESSION_TYPE: "wayland", "x11", ...
    QByteArray currentDesktop; // XDG_CURRENT_DESKTOP: desktops joined by ':', "ubuntu:GNOME"
    bool xDisplay = false;     // DISPLAY is set: the session runs an X server beside Wayland
    // The keys of Qt's Wayland decoration plugins; asked only where the choice depends on them.
    std::function<QStringList()> decorations;
};

// The value for QT_QPA_PLATFORM: "xcb;wayland" (X11, and Qt's Wayland platform should the X
// server not answer) on GNOME's Wayland session where Qt has no GNOME title bar and the session
// has an X server; empty, leaving the choice to Qt, everywhere else, and wherever the player chose
// a platform or a title bar.
QByteArray ChoosePlatform(const SessionFacts& session);

// The keys of the Wayland decoration plugins where Qt looks for them (QT_PLUGIN_PATH, then its
// own plugin folder), read from each plugin's metadata without loading it.
QStringList DecorationPlugins();

// Reads the session from the environment and sets QT_QPA_PLATFORM as ChoosePlatform says. Called
// before the application object is made, which is when Qt reads it.
void ChoosePlatformForSession();

} // namespace norvane::ui
