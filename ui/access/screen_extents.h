// Where assistive technology is told each control is: in the X server's pixels.
//
// A screen magnifier that follows the focus, a screen reader's mouse review and any other client of
// the AT-SPI bus ask the game where a control is, and get screen or window coordinates back. On X11
// they mean the X server's pixels. Qt's AT-SPI bridge answers with the rectangle its accessible
// interfaces hold, which is in Qt's device-independent pixels: at a display scale of 2 (a desktop's
// scale, QT_SCALE_FACTOR or QT_SCREEN_SCALE_FACTORS) every control is reported at half its place
// and size. Qt 6.4's bridge also takes coordinates relative to the window from the screen's origin
// when the window's role is not a frame or a dialog, as the game's window's is not.
//
// So on X11 the game answers those questions itself (bus_guard.h puts the answers in front of Qt's
// bridge), for every control alike: the game's picture boxes and Qt's own buttons, text boxes and
// labels. A control's place in its window comes from the rectangles Qt's interfaces report, scaled
// as Qt paints it; the window's place is the X server's own, asked of the server, because Qt's
// position of a window in its own coordinates is rounded at a fractional scale and at an odd pixel.
// A bridge that one day converts by itself is replaced, not corrected, so the answers stay right.
#pragma once

class QAccessibleInterface;
class QDBusConnection;
class QDBusMessage;
class QDBusVirtualObject;

namespace norvane::ui {

// Answers `message`, a call of AT-SPI's Component or Text interface about `object` whose arguments
// match the method's signature, when its answer holds coordinates; one that brings a point goes on
// to `qt` (Qt's handler) with the point in Qt's coordinates. Returns false, and sends nothing, for
// every other question.
bool AnswerInScreenPixels(QAccessibleInterface& object, const QDBusMessage& message,
                          const QDBusConnection& connection, QDBusVirtualObject& qt);

} // namespace norvane::ui
