#include "kanji_tile.h"

#include "picture_check.h"

#include <QPainter>
#include <algorithm>

namespace norvane::picgen {
namespace {

namespace check = picture_check;

// Each tile pixel is the average of Supersample x Supersample samples: the share of the pixel the
// ink covers, which gives even edge greys however thin the stroke.
constexpr int Supersample = 16;

// The outline is drawn with a pen this wide (in tile pixels) around it, as ink spreads a little
// into paper. At 40 pixels the thinnest hairlines of a brush face would otherwise fade to light
// grey, while a third of a pixel leaves the counters of dense kanji open. The larger drawings keep
// the same spread in tile units, so their strokes have the same weight.
constexpr qreal InkSpread = 0.35;

} // namespace

QImage RenderKanjiTile(const QPainterPath& outline, int tileScale) {
    const int side = check::KanjiSide * tileScale;
    const qreal spread = InkSpread * tileScale;
    const QRectF bounds = outline.boundingRect();
    // The ink reaches the spread / 2 beyond the outline on every side; the scale leaves room for
    // it so the inked glyph, not the bare outline, fills the box.
    const qreal scale =
        (check::GlyphBoxSide - InkSpread) * tileScale / std::max(bounds.width(), bounds.height());

    QImage fine(side * Supersample, side * Supersample, QImage::Format_Grayscale8);
    fine.fill(255);
    {
        QPainter painter(&fine);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(Qt::black, spread / scale, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(Qt::black);
        painter.scale(Supersample, Supersample);
        painter.translate(side / 2.0, side / 2.0);
        painter.scale(scale, scale);
        painter.translate(-bounds.center());
        painter.drawPath(outline);
    }

    QImage tile(side, side, QImage::Format_RGB32);
    constexpr int samples = Supersample * Supersample;
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            int sum = 0;
            for (int sy = 0; sy < Supersample; ++sy) {
                const uchar* row = fine.constScanLine(y * Supersample + sy) + x * Supersample;
                for (int sx = 0; sx < Supersample; ++sx) {
                    sum += row[sx];
                }
            }
            const int level = check::NearestGreyLevel((sum + samples / 2) / samples);
            tile.setPixel(x, y, qRgb(level, level, level));
        }
    }
    return tile;
}

} // namespace norvane::picgen
