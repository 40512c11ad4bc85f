// The game's pictures and its stand-in face, compiled into the program: the eighteen kanji tiles,
// the cover and "Norvane P Gothic".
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

// The TrueType data of the face that stands in for "ＭＳ Ｐゴシック": the glyphs of every text
// the game shows, cut from IPAPGothic (IPA Font License, see assets/fonts). The array reads the
// program's read-only data in place.
QByteArray StandInFontData();

} // namespace norvane::assets
