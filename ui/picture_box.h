// A picture box: a background colour with a picture drawn unscaled from the interior's top-left,
// inside a one-pixel flat frame. Light on purpose: the window holds two hundred of them.
#pragma once

#include "form_design.h"

#include <QColor>
#include <QImage>
#include <QWidget>

namespace norvane::ui {

class PictureBox final : public QWidget {
    Q_OBJECT

public:
    // Width of the frame on every side; children are placed relative to the interior inside it.
    static constexpr int FrameWidth = 1;

    // `design` is the box's entry in the constant design table, which outlives every window.
    PictureBox(const ControlDesign& design, QWidget* parent);

    const ControlDesign& Design() const { return m_design; }

    // An invalid colour stands for the toolkit's default background.
    void SetBackground(const QColor& colour);
    QColor Background() const;
    // `kanji` names the image for assistive technology; the cover picture is Picture::Empty. The
    // box keeps a shallow copy: the images are shared and never drawn into.
    void SetPicture(const QImage& picture, Picture kanji);
    Picture Kanji() const { return m_kanji; }

    QRect Interior() const {
        return rect().adjusted(FrameWidth, FrameWidth, -FrameWidth, -FrameWidth);
    }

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
    // A box draws no focus indicator, so a change of focus need not repaint it.
    void focusInEvent(QFocusEvent*) override {}
    void focusOutEvent(QFocusEvent*) override {}

private:
    // Whether the point (in this box's coordinates) is on the box's interior where it is what the
    // player sees, not under a neighbour that overlaps it.
    bool ShowsAt(const QPoint& pos) const;

    const ControlDesign& m_design;
    QImage m_image;
    QColor m_background; // invalid: the palette's standard background
    Picture m_kanji = Picture::Empty;
    bool m_clickArmed = false;
};

} // namespace norvane::ui
