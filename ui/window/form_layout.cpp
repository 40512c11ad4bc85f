/*
 * Each control's rectangle comes from the design: a child is placed inside its parent picture
 * box's frame in window coordinates, then zoomed. LayOut walks the controls by row and sets each
 * widget's geometry, font and, for picture boxes, zoom. Labels at a zoom get a font adjusted so
 * their lines break where the design's font breaks them at the design width.
 */
#include "form_layout.h"

#include "fonts.h"
#include "picture_box.h"
#include "placement.h"

#include <QApplication>
#include <QLabel>
#include <QWidget>
#include <algorithm>

namespace norvane::ui {
namespace {

QRect ToQRect(const PixelRect& r) {
    return {r.left, r.top, r.width, r.height};
}

// The design rectangle of `c`, in design pixels of the window's client area.
QRect InWindow(const FormDesign& design, const ControlDesign& c) {
    const QRect own = ToQRect(c.rect.Pixels());
    if (c.parent == WindowParent) {
        return own;
    }
    const QPoint interior(PictureBox::FrameWidth, PictureBox::FrameWidth);
    // The recursion climbs the parent chain until it reaches a control placed directly in the
    // window, adding each frame's inset on the way.
    return own.translated(
        InWindow(design, design.controls[static_cast<std::size_t>(c.parent)]).topLeft() + interior);
}

} // namespace

QSize ClientSize(const FormDesign& design, qreal zoom) {
    return Zoomed(QRect(QPoint(0, 0), ToQRect(design.rect.Pixels()).size()), zoom).size();
}

QRect GeometryOf(const FormDesign& design, const ControlDesign& c, qreal zoom) {
    const QRect own = Zoomed(InWindow(design, c), zoom);
    if (c.parent == WindowParent) {
        return own;
    }
    const ControlDesign& parent = design.controls[static_cast<std::size_t>(c.parent)];
    // Child and parent are both zoomed in window coordinates and then subtracted, so the child's
    // position follows from the same zoomed coordinates as its parent's.
    return own.translated(-Zoomed(InWindow(design, parent), zoom).topLeft());
}

void LayOut(const FormDesign& design, qreal zoom,
            const std::array<QObject*, ControlCount>& controls, const QString& designFace,
            const QPaintDevice* window) {
    FontCache fonts(designFace, zoom, window);
    // This zoom-1 cache measures where the design font breaks a label's text at the design width.
    FontCache designFonts(designFace);
    for (std::size_t row = 0; row < controls.size(); ++row) {
        auto* widget = qobject_cast<QWidget*>(controls[row]);
        if (widget == nullptr) {
            continue;
        }
        const ControlDesign& c = design.controls[row];
        widget->setGeometry(GeometryOf(design, c, zoom));
        if (auto* label = qobject_cast<QLabel*>(widget); label != nullptr && zoom != 1) {
            // Its words on the lines they were written for.
            const QString text = label->text();
            widget->setFont(
                FontBreakingAt(text, fonts.Get(c.font), label->contentsRect().width(),
                               LineStarts(text, designFonts.Get(c.font), c.rect.Pixels().width)));
        } else if (!c.font.IsDefault()) {
            widget->setFont(fonts.Get(c.font));
        } else if (c.Kind() != ControlKind::PictureBox) {
            // The desktop's own font, shrunk with the rest; as it is where the form is as designed.
            QFont font;
            // At zoom 1 the default-constructed QFont is set as it is.
            if (zoom != 1) {
                font = QApplication::font(widget);
                // A point-sized font scales fractionally; a pixel-sized one is rounded and kept at
                // least 1 pixel, so 12 px at zoom 0.04 rounds to 0 and becomes 1.
                if (font.pointSizeF() > 0) {
                    font.setPointSizeF(font.pointSizeF() * zoom);
                } else {
                    font.setPixelSize(std::max(1, qRound(font.pixelSize() * zoom)));
                }
            }
            widget->setFont(font);
        }
        if (auto* box = qobject_cast<PictureBox*>(widget)) {
            box->SetZoom(zoom);
        }
    }
}

} // namespace norvane::ui
