// The application icon: one kanji tile, as scalable SVG and as PNG at fixed sizes.
#pragma once

#include <QColor>
#include <QImage>
#include <QPainterPath>
#include <QRectF>
#include <QString>

namespace norvane::picgen {

// The icon drawn on a 256 x 256 canvas: a rounded tile in a palette colour carrying a paper card
// with the brush kanji on it. The SVG and every PNG size are drawn from this one description.
struct IconScene {
    static constexpr qreal Canvas = 256;
    QRectF tile;
    qreal tileRadius = 0;
    QColor tileColour;
    QRectF card;
    qreal cardRadius = 0;
    QColor cardColour;
    QPainterPath glyph; // already placed on the canvas
    QColor inkColour;
    qreal inkSpread = 0; // width of the ink drawn around the outline, as on the tiles
};

IconScene MakeIconScene(const QPainterPath& glyphOutline, QColor tileColour);

// A self-contained SVG document; the glyph is a plain path, so no font is needed to show it.
QString IconSvg(const IconScene& scene);

// The icon at size x size pixels with a transparent background.
QImage RenderIcon(const IconScene& scene, int size);

} // namespace norvane::picgen
