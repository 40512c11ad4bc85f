// A font face read straight from its file, so that the pictures depend on that file alone and not
// on which fonts the machine happens to have installed.
#pragma once

#include <QPainterPath>
#include <QRawFont>
#include <QRectF>
#include <QString>
#include <stdexcept>

namespace norvane::picgen {

// Thrown for anything that must stop the generator: a missing face, a missing glyph, a picture
// that fails its checks.
struct GeneratorError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class BrushFace {
public:
    // Throws GeneratorError when the file cannot be read as a font.
    explicit BrushFace(const QString& fileName);

    const QString& fileName() const { return m_fileName; }
    QString familyName() const { return m_font.familyName(); }

    // The outline of one character at an em size of 1000 units, y growing downwards, the origin on
    // the baseline. Throws GeneratorError when the face has no glyph for it or draws it blank: a
    // face's own coverage table is not trusted, some claim characters they draw with no ink.
    QPainterPath Outline(char32_t character) const;

    // Outlines of a run of text set on one line with the face's own advances.
    QPainterPath TextOutline(const QString& text) const;

private:
    QString m_fileName;
    QRawFont m_font;
};

// `outline` scaled and moved so that it fills `box` as far as it fits, centred.
QPainterPath Fit(const QPainterPath& outline, const QRectF& box);

} // namespace norvane::picgen
