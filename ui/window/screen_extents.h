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
// So on X11 the game answers those questions itself: the bridge's handler of the game's objects is
// wrapped by one that converts every coordinate that crosses the bus, for every control alike (the
// game's picture boxes and Qt's own buttons, text boxes and labels), and hands everything else to
// Qt's handler unchanged. The conversion starts from the rectangle Qt's interfaces report, in the
// device-independent pixels Qt's accessibility interfaces work in; a bridge that one day
// converts by itself is replaced, not corrected, so the answers stay right.
#pragma once

namespace norvane::ui {

// Call once, after the application object exists; on any platform but X11 it does nothing. The
// bridge is wrapped as soon as it starts serving assistive technology.
void ReportExtentsInScreenPixels();

} // namespace norvane::ui
