// The cover picture shown in Picture4.
#pragma once

#include "brush_face.h"

#include <QImage>

namespace norvane::picgen {

// A 146 x 211 RGB picture in the manner of a stitched Japanese book: an indigo cloth cover with a
// paper title slip written with the brush face, the game's title set in the title face, a small
// puzzle board in the tile colours and a red seal. Everything that matters lies inside the
// top-left 137 x 193 pixels, the part the window shows. At `scale` 2 or 3 the same picture on a
// grid with that many times as many pixels each way (292 x 422, 438 x 633).
QImage RenderCover(const BrushFace& brush, const BrushFace& title, int scale = 1);

} // namespace norvane::picgen
