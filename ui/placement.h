// Where the window opens. The design gives it a fixed position and a fixed size; on a small screen,
// or on one whose scale makes the window large, that position can put part of the window, the
// notice line at its bottom for one, beyond the screen, and a fixed-size window cannot be made
// smaller to fit.
#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>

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

// Moves the top-level `window` (client size already fixed) to its opening position on the screen
// that holds `designPosition`, using the frame as far as the platform knows it. Many platforms
// learn the frame only when the window is mapped, so the position is checked again when the window
// is shown and once more when it is first exposed, with the frame then known; after that the
// window is the player's to move.
void PlaceOnScreen(QWidget* window, QPoint designPosition);

} // namespace norvane::ui
