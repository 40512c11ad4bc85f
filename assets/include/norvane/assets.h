// The game's pictures, compiled into the program: the eighteen kanji tiles and the cover.
#pragma once

#include <QImage>

namespace norvane::assets {

// bank 1 = problem 1 (Picture7), bank 2 = problem 2 (Picture8); index 0..8. One image per
// picture for the life of the process, 32-bit RGB, reading the program's read-only data in place.
// Any other bank or index gives a null image.
const QImage& KanjiImage(int bank, int index);

// The cover picture of Picture4, 146 x 211.
const QImage& CoverImage();

} // namespace norvane::assets
