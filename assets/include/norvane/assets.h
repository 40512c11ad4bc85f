// The game's pictures and its stand-in face, compiled into the program: the eighteen kanji tiles,
// the cover and "Norvane P Gothic". Each picture is there as the design's drawing and as drawings
// with two and three times as many pixels each way, for high-density screens.
#pragma once

#include <QByteArray>
#include <QImage>

namespace norvane::assets {

// bank 1 = problem 1 (Picture7), bank 2 = problem 2 (Picture8); index 0..8. One image per
// picture for the life of the process, 32-bit RGB, reading the program's read-only data in place.
// Any other bank or index gives a null image.
const QImage& KanjiImage(int bank, int index);

// The cover picture of Picture4, 146 x 211.
const QImage& CoverImage();

// The drawing of `picture` for a screen with `ratio` device pixels to the pixel, where `picture` is
// one of the images above; any other image, the null image included, comes back as it is.
// - ratio 1 (or less): `picture` itself.
// - ratio 2 or 3: the drawing made for that density, pixel for pixel.
// - any other ratio: the next larger drawing reduced smoothly to `ratio` times the picture's size
//   (above 3, the 3x drawing enlarged).
// The result carries `ratio` as its device pixel ratio, so it covers the same logical area as
// `picture`. The larger drawings are decoded from their PNG files on first use and kept for the
// life of the process; a reduced drawing is kept for the last ratio asked for. Nothing is decoded
// while only ratio 1 is asked for.
QImage ForDevicePixelRatio(const QImage& picture, qreal ratio);

// The TrueType data of the face that stands in for "ＭＳ Ｐゴシック": the glyphs of every text
// the game shows, cut from IPAPGothic (IPA Font License, see assets/fonts). The array reads the
// program's read-only data in place.
QByteArray StandInFontData();

} // namespace norvane::assets
