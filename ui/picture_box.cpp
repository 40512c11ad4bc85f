#include "picture_box.h"

#include "norvane/assets.h"

#include <QAccessible>
#include <QMouseEvent>
#include <QPainter>
#include <cmath>

namespace norvane::ui {

PictureBox::PictureBox(const ControlDesign& design, QWidget* parent)
    : QWidget(parent), m_design(design) {
    // paintEvent covers every pixel, so Qt need not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
}

void PictureBox::SetBackground(const QColor& colour) {
    if (colour != m_background) {
        m_background = colour;
        update();
    }
}

QColor PictureBox::Background() const {
    return m_background.isValid() ? m_background : palette().color(QPalette::Window);
}

void PictureBox::SetPicture(const QImage& picture, Picture kanji) {
    if (picture.cacheKey() != m_image.cacheKey()) {
        m_image = picture;
        update();
    }
    if (kanji != m_kanji) {
        m_kanji = kanji;
        if (QAccessible::isActive()) {
            QAccessibleEvent event(this, QAccessible::NameChanged);
            QAccessible::updateAccessibility(&event);
        }
    }
}

void PictureBox::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QRect interior = Interior();
    p.fillRect(interior, Background());
    if (!m_image.isNull()) {
        // Unscaled from the top-left, cut at the interior's edges: only that part is drawn. On a
        // high-density screen the picture's drawing for that density takes its place; it carries
        // the screen's pixel ratio, so it covers the same logical area, and the same part of the
        // picture shows as at scale 1. A fractional ratio may leave the last device pixel row
        // half covered: the source rounds up, and the frame drawn next covers any excess.
        const QImage image = assets::ForDevicePixelRatio(m_image, devicePixelRatioF());
        const qreal ratio = image.devicePixelRatio();
        const QRect shown(0, 0, static_cast<int>(std::ceil(interior.width() * ratio)),
                          static_cast<int>(std::ceil(interior.height() * ratio)));
        p.drawImage(QPointF(interior.topLeft()), image, shown.intersected(image.rect()));
    }
    // The one-pixel frame as four filled strips: the same pixels as an outlined rectangle with a
    // cosmetic pen, without running the stroker two hundred times per frame.
    const QColor frame = palette().color(QPalette::Shadow);
    const int w = width();
    const int h = height();
    p.fillRect(0, 0, w, FrameWidth, frame);
    p.fillRect(0, h - FrameWidth, w, FrameWidth, frame);
    p.fillRect(0, FrameWidth, FrameWidth, h - 2 * FrameWidth, frame);
    p.fillRect(w - FrameWidth, FrameWidth, FrameWidth, h - 2 * FrameWidth, frame);
}

void PictureBox::mousePressEvent(QMouseEvent* event) {
    event->accept();
    if (event->button() == Qt::LeftButton) {
        m_clickArmed = true;
    }
    emit Pressed(m_design.index);
}

void PictureBox::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    if (event->button() != Qt::LeftButton || !m_clickArmed) {
        return;
    }
    m_clickArmed = false;
    if (ShowsAt(event->position().toPoint())) {
        emit Clicked(m_design.index);
    }
}

void PictureBox::mouseMoveEvent(QMouseEvent* event) {
    event->accept();
}

// Whether the point (in this box's coordinates) is one where this box is what the player sees:
// inside it, and not under a neighbour that overlaps it.
bool PictureBox::ShowsAt(const QPoint& pos) const {
    if (!rect().contains(pos)) {
        return false;
    }
    const QWidget* top = window();
    return top == this || top->childAt(mapTo(top, pos)) == this;
}

} // namespace norvane::ui
