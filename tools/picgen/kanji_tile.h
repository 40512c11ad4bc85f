// The kanji tiles of the palette and the image banks: 40 x 40, and 80 x 80 and 120 x 120 for
// screens with two and three device pixels to the pixel.
#pragma once

#include <QImage>
#include <QPainterPath>

namespace norvane::picgen {

// Draws a glyph outline black on white, as large as it fits and centred in the 30 x 30 box inside
// the five-pixel white margin, with antialiased edges quantised to the tile's sixteen grey levels.
// At `scale` 2 or 3 every length is that many times longer: the same tile on a finer grid. The
// result is a 24-bit RGB image.
QImage RenderKanjiTile(const QPainterPath& outline, int scale = 1);

} // namespace norvane::picgen
