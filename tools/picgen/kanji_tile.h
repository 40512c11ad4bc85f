// The 40 x 40 kanji tiles of the palette and the image banks.
#pragma once

#include <QImage>
#include <QPainterPath>

namespace norvane::picgen {

// Draws a glyph outline black on white, as large as it fits and centred in the 30 x 30 box inside
// the five-pixel white margin, with antialiased edges quantised to the tile's sixteen grey levels.
// The result is a 24-bit RGB image.
QImage RenderKanjiTile(const QPainterPath& outline);

} // namespace norvane::picgen
