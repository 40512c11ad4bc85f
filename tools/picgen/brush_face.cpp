/*
 * Reads a font face from a single file and turns characters into filled outlines for the picture
 * generator. The constructor loads the file into a QRawFont at an em size of 1000 and throws
 * GeneratorError if the file cannot be opened or read as a font. Outline and TextOutline make
 * paths in those units, and Fit scales such a path into a target box.
 */
#include "brush_face.h"

#include <QFile>
#include <QList>
#include <QPointF>
#include <QTransform>
#include <algorithm>

namespace norvane::picgen {
namespace {

constexpr qreal EmSize = 1000;

std::string Utf8(const QString& s) {
    return s.toStdString();
}

} // namespace

BrushFace::BrushFace(const QString& fileName) : m_fileName(fileName) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        throw GeneratorError("cannot read the font file " + Utf8(fileName) +
                             " (see the README for the packages that provide it)");
    }
    // No hinting: the outlines are scaled freely afterwards and must not be bent to a pixel grid
    // of the loading size.
    m_font.loadFromData(file.readAll(), EmSize, QFont::PreferNoHinting);
    if (!m_font.isValid()) {
        throw GeneratorError(Utf8(fileName) + " is not a font file Qt can read");
    }
}

QPainterPath BrushFace::Outline(char32_t character) const {
    const QString text = QString::fromUcs4(&character, 1);
    const QList<quint32> glyphs = m_font.glyphIndexesForString(text);
    // Glyph index 0 is the font's missing-glyph slot, so it counts as no glyph.
    if (glyphs.size() != 1 || glyphs.front() == 0) {
        throw GeneratorError(Utf8(familyName()) + " has no glyph for " + Utf8(text));
    }
    QPainterPath path = m_font.pathForGlyph(glyphs.front());
    path.setFillRule(Qt::WindingFill);
    const QRectF bounds = path.boundingRect();
    // EmSize / 20 is 50 units: a glyph 1000 wide but only 30 tall is rejected as blank.
    if (path.isEmpty() || bounds.width() < EmSize / 20 || bounds.height() < EmSize / 20) {
        throw GeneratorError(Utf8(familyName()) + " claims " + Utf8(text) +
                             " but draws it with no ink");
    }
    return path;
}

QPainterPath BrushFace::TextOutline(const QString& text) const {
    const QList<quint32> glyphs = m_font.glyphIndexesForString(text);
    const QList<QPointF> advances = m_font.advancesForGlyphIndexes(glyphs);
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    QPointF pen;
    for (qsizetype i = 0; i < glyphs.size(); ++i) {
        if (glyphs[i] == 0) {
            throw GeneratorError(Utf8(familyName()) + " has no glyph for a character of " +
                                 Utf8(text));
        }
        // Each glyph is placed at the sum of the advances before it: with advances of 600 and 550,
        // the third glyph starts at x = 1150.
        path.addPath(m_font.pathForGlyph(glyphs[i]).translated(pen));
        pen += advances[i];
    }
    return path;
}

QPainterPath Fit(const QPainterPath& outline, const QRectF& box) {
    const QRectF bounds = outline.boundingRect();
    // The smaller ratio keeps the whole outline inside the box: bounds of 500 x 250 in a 100 x 100
    // box give a scale of 0.2 and a 100 x 50 result.
    const qreal scale = std::min(box.width() / bounds.width(), box.height() / bounds.height());
    QTransform t;
    // QTransform applies these steps last-first, so points are moved to the outline's centre, then
    // scaled, then moved to the box's centre.
    t.translate(box.center().x(), box.center().y());
    t.scale(scale, scale);
    t.translate(-bounds.center().x(), -bounds.center().y());
    return t.map(outline);
}

} // namespace norvane::picgen
