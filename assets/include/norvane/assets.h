// The game's pictures and its stand-in face, compiled into the program: the eighteen kanji tiles,
// the cover and "Norvane P Gothic". Each picture is there as the design's drawing and as drawings
// with two and three times as many pixels each way, for high-density screens.
#pragma once

#include "norvane/form_state.h"

#include <QByteArray>
#include <QIcon>
#include <QImage>

namespace norvane::assets {

// The drawing of the stored picture `picture` (a kanji of either bank, or the cover of Picture4,
// 146 x 211) for a screen with `ratio` device pixels to the pixel:
// - ratio 1, 2 or 3: the drawing made for that density, pixel for pixel, 32-bit RGB, one image for
//   the life of the process that reads the program's read-only data in place;
// - any other ratio: the next larger drawing (below 1, the design's) reduced smoothly to `ratio`
//   times the design's size
//   (above 3, the 3x drawing enlarged).
// The result carries `ratio` as its device pixel ratio, so it covers the same logical area as the
// design's drawing. Nothing is decoded at run time: the drawings were decoded when the program was
// built. A reduced drawing is kept for the last ratio asked for. The empty picture, or a value
// that names no stored picture, gives the null image.
QImage Drawing(Picture picture, qreal ratio = 1);

// The TrueType data of the face that stands in for "ＭＳ Ｐゴシック": the glyphs of every text
// the game shows, cut from IPAPGothic (IPA Font License, see assets/fonts). The array reads the
// program's read-only data in place.
QByteArray StandInFontData();

// The game's icon, for the window manager to show with the window: a drawing for each size that
// taskbars, title bars and window switchers show (16, 24, 32, 48, 64 and 128 pixels), rather than
// a larger one scaled down. Made from the program's read-only data, in the form a pixmap keeps it:
// nothing is decoded or converted.
QIcon WindowIcon();

} // namespace norvane::assets
