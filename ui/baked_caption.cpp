/*
 * Keeps one process-wide table of captions drawn at build time and lets a control copy an entry's
 * pixels while that entry still matches it in every respect. UseBakedCaptions sets the table,
 * MatchingBakedCaption finds the entry and DrawBakedCaption copies it; CaptionLabel ties them into
 * its paint. While the table is empty every control draws itself.
 */
#include "baked_caption.h"

#include <QImage>
#include <QPainter>
#include <QPalette>

namespace norvane::ui {

namespace {

std::span<const BakedCaption>& Table() {
    static std::span<const BakedCaption> table;
    return table;
}

bool SameColours(const QPalette& palette, const BakedCaption& c) {
    for (int role = 0; role < QPalette::NColorRoles; ++role) {
        // Only roles whose bit is set are compared: role 3 counts only when bit 3 of roles is set.
        if ((c.roles >> role & 1U) != 0 &&
            palette.color(static_cast<QPalette::ColorRole>(role)).rgba() != c.palette[role]) {
            return false;
        }
    }
    return true;
}

} // namespace

void UseBakedCaptions(std::span<const BakedCaption> captions) {
    Table() = captions;
}

const BakedCaption* MatchingBakedCaption(const QWidget& widget, const QString& text,
                                         unsigned state) {
    // The pixels were drawn at one device pixel per pixel, so any scaled screen draws instead.
    if (Table().empty() || widget.devicePixelRatioF() != 1.0) {
        return nullptr;
    }
    const QByteArray name = widget.objectName().toUtf8();
    for (const BakedCaption& c : Table()) {
        // The first entry equal in name, size, state, colours, text and font wins; the integer
        // checks run before the string conversions.
        if (name == c.name && widget.width() == c.width && widget.height() == c.height &&
            state == c.state && SameColours(widget.palette(), c) &&
            text == QString::fromUtf8(c.text) &&
            widget.font().toString() == QString::fromUtf8(c.font)) {
            return &c;
        }
    }
    return nullptr;
}

void DrawBakedCaption(QPainter& painter, const BakedCaption& c) {
    // The image reads the table's pixels in place, four bytes a pixel, rows w pixels apart.
    const QImage image(reinterpret_cast<const uchar*>(c.pixels), c.w, c.h, c.w * 4,
                       c.translucent ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    painter.drawImage(c.x, c.y, image);
}

void CaptionLabel::paintEvent(QPaintEvent* event) {
    // A disabled label (the game never disables one) draws itself, greyed.
    const BakedCaption* c = isEnabled() ? MatchingBakedCaption(*this, text()) : nullptr;
    // Set on every paint, so it tells about the latest one.
    m_showedBaked = c != nullptr;
    if (c == nullptr) {
        QLabel::paintEvent(event);
        return;
    }
    // The label has filled its background already; only the ink is copied.
    QPainter painter(this);
    DrawBakedCaption(painter, *c);
}

} // namespace norvane::ui
