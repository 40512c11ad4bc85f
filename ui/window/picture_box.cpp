#include "picture_box.h"

#include "norvane/assets.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace norvane::ui {
namespace {

// A band `width` pixels wide along the inside of `r`, as four filled strips.
void FillBand(QPainter& p, const QRect& r, int width, const QColor& colour) {
    p.fillRect(r.left(), r.top(), r.width(), width, colour);
    p.fillRect(r.left(), r.bottom() - width + 1, r.width(), width, colour);
    p.fillRect(r.left(), r.top() + width, width, r.height() - 2 * width, colour);
    p.fillRect(r.right() - width + 1, r.top() + width, width, r.height() - 2 * width, colour);
}

} // namespace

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

void PictureBox::SetPicture(Picture picture) {
    if (picture != m_picture) {
        m_picture = picture;
        update();
    }
}

void PictureBox::SetZoom(qreal zoom) {
    if (zoom != m_zoom) {
        m_zoom = zoom;
        update();
    }
}

void PictureBox::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QRect interior = Interior();
    p.fillRect(interior, Background());
    const qreal screen = devicePixelRatioF();
    if (const QImage image = assets::Drawing(m_picture, screen * m_zoom); !image.isNull()) {
        // Unscaled from the top-left, cut at the interior's edges: only that part is drawn. On a
        // high-density screen, or in a form laid out at a zoom, the picture's drawing for the
        // density that results takes its place, one image pixel to a device pixel, so that the
        // same part of the picture shows as in the design. A fractional density may leave the
        // last device pixel row half covered: the source rounds up, and the frame drawn next
        // covers any excess.
        const QRect shown = QRect(0, 0, static_cast<int>(std::ceil(interior.width() * screen)),
                                  static_cast<int>(std::ceil(interior.height() * screen)))
                                .intersected(image.rect());
        p.drawImage(QRectF(QPointF(interior.topLeft()), QSizeF(shown.size()) / screen), image,
                    QRectF(shown));
    }
    if (ShowsFocusRing()) {
        DrawFocusRing(p, interior);
    }
    // The one-pixel frame as filled strips: the same pixels as an outlined rectangle with a
    // cosmetic pen, without running the stroker two hundred times per frame.
    FillBand(p, rect(), FrameWidth, palette().color(QPalette::Shadow));
}

void PictureBox::mousePressEvent(QMouseEvent* event) {
    event->accept();
    SetKeyboardRing(false);
    if (!Interior().contains(event->position().toPoint())) {
        return;
    }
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

void PictureBox::keyPressEvent(QKeyEvent* event) {
    SetKeyboardRing(true);
    QWidget::keyPressEvent(event);
}

void PictureBox::focusInEvent(QFocusEvent* event) {
    switch (event->reason()) {
    case Qt::TabFocusReason:
    case Qt::BacktabFocusReason:
        m_keyboardRing = true;
        break;
    case Qt::MouseFocusReason:
        m_keyboardRing = false;
        break;
    default: // the window coming back, a closed popup, FocusFromKeyboard: as it was
        break;
    }
    if (m_keyboardRing) {
        RepaintRing();
    }
}

void PictureBox::focusOutEvent(QFocusEvent* event) {
    if (!m_keyboardRing) {
        return;
    }
    RepaintRing();
    // Leaving the window or opening a popup is no move of the focus: it comes back with its ring.
    if (event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason) {
        m_keyboardRing = false;
    }
}

bool PictureBox::ShowsFocusRing() const {
    if (hasFocus()) {
        return m_keyboardRing;
    }
    // A box inside a box is a shown answer overlay, which covers its cell exactly and so draws the
    // cell's ring for it.
    const auto* outer = qobject_cast<const PictureBox*>(parentWidget());
    return outer != nullptr && outer->hasFocus() && outer->m_keyboardRing;
}

void PictureBox::FocusFromKeyboard() {
    SetKeyboardRing(true);
    setFocus(Qt::OtherFocusReason);
}

void PictureBox::SetKeyboardRing(bool on) {
    if (on != m_keyboardRing) {
        m_keyboardRing = on;
        if (hasFocus()) {
            RepaintRing();
        }
    }
}

void PictureBox::RepaintRing() {
    update();
    for (PictureBox* inner : findChildren<PictureBox*>(Qt::FindDirectChildrenOnly)) {
        if (inner->isVisible()) {
            inner->update();
        }
    }
}

void PictureBox::DrawFocusRing(QPainter& p, const QRect& interior) const {
    // Two pixels of the highlight colour along the interior's edge, then one of black or white,
    // whichever stands out more from what the box shows just inside: the ring shows on a grey
    // cell, on the white of a kanji picture and on any tile colour, the highlight's own included.
    // Drawn in logical pixels, it has the same size at every device pixel ratio.
    constexpr int RingWidth = 2;
    const QImage image = assets::Drawing(m_picture);
    const QColor surface = image.isNull()
                               ? Background()
                               : image.pixelColor(std::min(RingWidth, image.width() - 1),
                                                  std::min(RingWidth, image.height() - 1));
    FillBand(p, interior, RingWidth, palette().color(QPalette::Highlight));
    FillBand(p, interior.adjusted(RingWidth, RingWidth, -RingWidth, -RingWidth), 1,
             qGray(surface.rgb()) >= 128 ? QColor(Qt::black) : QColor(Qt::white));
}

bool PictureBox::ShowsAt(const QPoint& pos) const {
    if (!Interior().contains(pos)) {
        return false;
    }
    const QWidget* top = window();
    return top == this || top->childAt(mapTo(top, pos)) == this;
}

} // namespace norvane::ui
