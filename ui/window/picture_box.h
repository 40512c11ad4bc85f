// A picture box: a background colour with a picture drawn unscaled from the interior's top-left,
// inside a one-pixel flat frame. Light on purpose: the window holds two hundred of them.
#pragma once

#include "box_accessible.h"
#include "form_design.h"

#include <QColor>
#include <QImage>
#include <QWidget>

class QPainter;

namespace norvane::ui {

class PictureBox final : public QWidget, public ReadableBox {
    Q_OBJECT

public:
    // Width of the frame on every side; children are placed relative to the interior inside it.
    static constexpr int FrameWidth = 1;

    // `design` is the box's entry in the constant design table, which outlives every window.
    PictureBox(const ControlDesign& design, QWidget* parent);

    const ControlDesign& Design() const override { return m_design; }
    // The zoom the form is laid out at (see placement.h). The picture is drawn at the same zoom,
    // from its drawing for the density that results: the screen's pixel ratio times the zoom.
    void SetZoom(qreal zoom);
    qreal Zoom() const { return m_zoom; }

    // An invalid colour stands for the toolkit's default background.
    void SetBackground(const QColor& colour);
    QColor Background() const;
    // The box keeps the picture's name and asks the assets for the drawing that suits the screen
    // whenever it paints.
    void SetPicture(Picture picture);
    Picture PictureName() const override { return m_picture; }

    QRect Interior() const {
        return rect().adjusted(FrameWidth, FrameWidth, -FrameWidth, -FrameWidth);
    }

    // Whether the box shows the keyboard focus ring: it has the focus and the keyboard brought it
    // there (Tab, Shift+Tab, an arrow) or a key was pressed on it since. A click takes the ring
    // away again, so a mouse player sees the boxes exactly as designed. A shown answer overlay
    // draws the ring of its focused cell, which it covers.
    bool ShowsFocusRing() const;
    // Moves the focus here on behalf of a key, ring included.
    void FocusFromKeyboard();

signals:
    // A button went down on the box's interior: any button, at once.
    void Pressed(int index);
    // The left button went down on the box's interior and came up over it again.
    void Clicked(int index);

protected:
    void paintEvent(QPaintEvent* event) override;
    // A picture box takes every mouse event that reaches it, with or without a handler, so a click
    // on a box that lies inside another (the answer overlay in its cell) never reaches the box
    // beneath. The frame is the box's border, not part of its picture: a press or click on it
    // raises nothing, which also keeps a cell's frame from taking clicks past its shown overlay.
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    // A key the window does not play on the box still brings the ring.
    void keyPressEvent(QKeyEvent* event) override;
    // Only a box that shows or loses a ring repaints on a change of focus.
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    // Whether the point (in this box's coordinates) is on the box's interior where it is what the
    // player sees, not under a neighbour that overlaps it.
    bool ShowsAt(const QPoint& pos) const;
    void SetKeyboardRing(bool on);
    // Repaints the box and the overlay that may draw its ring.
    void RepaintRing();
    void DrawFocusRing(QPainter& p, const QRect& interior) const;

    const ControlDesign& m_design;
    qreal m_zoom = 1;
    QColor m_background; // invalid: the palette's standard background
    Picture m_picture = Picture::Empty;
    bool m_clickArmed = false;
    bool m_keyboardRing = false; // the keyboard brought the focus, or a key was pressed since
};

} // namespace norvane::ui
