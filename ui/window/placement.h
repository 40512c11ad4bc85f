// Where the window opens, and at what size. The design gives it a fixed position and a fixed size;
// on a small screen, or on one whose scale makes the window large, the designed window does not fit
// in the area the desktop leaves free, and a player cannot play half a board. There the whole form
// is laid out smaller, at a zoom: every rectangle and every font size shrunk alike, so the layout
// keeps its proportions while the text is still drawn by the font engine at its own size.
#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QtGlobal>
#include <functional>

class QWidget;

namespace norvane::ui {

// The position of the window's frame for a client area of `clientSize` inside a frame of `frame`,
// in the screen's logical coordinates:
// - `designPosition` when the whole window, frame included, lies inside `available`;
// - otherwise the position inside `available` nearest to it;
// - and when the window is larger than `available` either way, `available`'s top-left corner, so
//   that at least the title bar and the top of the window can be reached.
QPoint OpeningPosition(QPoint designPosition, QSize clientSize, QMargins frame,
                       const QRect& available);

// The smallest zoom a form is laid out at, however small the area: a tenth of its size.
inline constexpr qreal MinimumZoom = 0.1;

// The zoom at which a client area of `designClient` fits, inside a frame of `frame`, in
// `available`: 1 where the design fits as it is, otherwise the largest zoom below 1 at which the
// zoomed client area (see Zoomed) and the frame around it fit, but no less than MinimumZoom.
qreal FittingZoom(QSize designClient, QMargins frame, const QRect& available);

// The design rectangle `design` (in design pixels) at `zoom`: its first and its last row and
// column of pixels are scaled and rounded, so that boxes that share a row or a column of pixels as
// designed (neighbouring cells, a bar over the cells' edges) still share one, and an edge that
// meets another still meets it.
QRect Zoomed(const QRect& design, qreal zoom);

// Room a desktop's panel and a title bar take where the platform tells neither: a Wayland client
// learns no panel (the screen's available area is the whole output), and where the compositor
// draws the title bar the window's frame margins are none. A strip of that height is left free, so
// that the whole window, title bar included, shows wherever the compositor places it; a
// 1366 x 768 screen at 1 still holds the designed window. The panel's strip holds KDE's 44-pixel
// panel with room for the gap a floating one keeps (GNOME's top bar is 32); the title bar's holds
// KWin's Breeze title bar (37 pixels; sway's is 25).
inline constexpr int UntoldPanel = 56;
inline constexpr int UntoldTitleBar = 40;

// The area a window of frame `frame` is fitted into on a screen whose available area is
// `available`: that area where the platform tells where the desktop's panels are (`toldPanels`),
// otherwise that area less UntoldPanel, and less UntoldTitleBar too where the frame has no top.
QRect FreeArea(const QRect& available, QMargins frame, bool toldPanels);

// Which of what happens to a shown window belongs to the window manager's first placement of it,
// the only placement the game corrects. That placement is done when the window is first exposed;
// a frame that changes after that (a window manager that decorates a window only after mapping
// it) makes it new again. Any other move, however early, is the player's or the window manager's
// on purpose, and the window stays where it was put. The frame is given in the logical pixels of
// `screen`, the screen the window is on (any pointer that tells screens apart), at the device
// pixel ratio `ratio` the window has: the same frame reads other margins on a screen of another
// scale, and a move there is a move like any other. Either may be told first: Qt 6.8 names the
// new screen while the window still has the old one's ratio, Qt 6.4 the other way round.
class FirstPlacement {
public:
    // The window was exposed, in a frame of `frame`: true the first time.
    bool Exposed(QMargins frame, const void* screen, qreal ratio);
    // The window moved or changed its size, in a frame of `frame`: true when it was exposed before
    // and, on the same screen at the same ratio, its frame is not the one it had then.
    bool Moved(QMargins frame, const void* screen, qreal ratio);

private:
    bool m_exposed = false;
    QMargins m_frame;
    const void* m_screen = nullptr;
    qreal m_ratio = 1;
};

// Fits a window to an area of the screen: lays its form out at the zoom that fits it, in a frame of
// `frame`, into `available`, and fixes the window's client size to match.
using FitInto = std::function<void(QMargins frame, const QRect& available)>;

// Moves the top-level `window` to its opening position on the screen that holds `designPosition`,
// after `fit` has sized it for that screen's free area (FreeArea), using the frame as far as the
// platform knows it. Many platforms learn the frame only when the window is mapped, so the size is
// worked out again at the window manager's first placement (FirstPlacement), and the window is put
// back to its opening position then if, and only if, that placement left part of it outside the
// free area. After that the window is the player's and the window manager's to move. Where the
// platform does not let a window choose its place (Wayland), the window is fitted to the screen it
// is on instead. Whenever the window comes onto another screen, it is fitted to that screen's free
// area, where it is.
void PlaceOnScreen(QWidget* window, QPoint designPosition, FitInto fit);

} // namespace norvane::ui
