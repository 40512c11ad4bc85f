// Fixed captions shown from pixels drawn when the program was built.
//
// Most of the window's texts never change, yet drawing them is most of what the first frame
// costs: each size and style of the face is set up through fontconfig, and every glyph is hinted
// and rasterised, before the player sees anything. So the build draws each label with a fixed
// caption and each push button once, with the window's own code on an offscreen screen (ui/bake),
// and keeps the pixels. A control whose text, size, font, colours and state are still the ones
// that were drawn, on a screen of one device pixel per pixel, copies those pixels instead of
// drawing; any other control, or the same one once anything differs (a pressed or focused
// button, another desktop palette or font, a scaled screen), draws itself as usual. The tests
// hold the two ways to the same pixels.
#pragma once

#include <QLabel>
#include <QRgb>
#include <cstdint>
#include <span>

class QPainter;

namespace norvane::ui {

// One control as the build drew it.
struct BakedCaption {
    const char* name;    // the control's object name
    const char* text;    // its text, UTF-8
    const char* font;    // QFont::toString() of its font
    int width, height;   // its size
    unsigned state;      // the QStyle::State a button was drawn in; 0 for a label
    const QRgb* palette; // the colour of every role in the colour group it was drawn with
    unsigned roles;      // the roles whose colours it was drawn with (bit n: role n): a label's
                         // background and text, every role the style may use for a button
    int x, y, w, h;      // what was kept: for a label its ink (every pixel not the background,
                         // which the label fills itself), for a button all of it
    bool translucent;    // premultiplied ARGB (a button: its rounded corners let what lies
                         // beneath show through) rather than RGB (a label's opaque ink)
    const std::uint32_t* pixels; // w * h pixels, row by row
};

// The captions controls may show from now on: the build's table, or none (the default).
void UseBakedCaptions(std::span<const BakedCaption> captions);

// The baked caption of `widget` (looked up by object name) if it still shows exactly what was
// drawn, with `text` and, for a button, `state`; otherwise null.
const BakedCaption* MatchingBakedCaption(const QWidget& widget, const QString& text,
                                         unsigned state = 0);

// Copies the kept pixels to where they were drawn.
void DrawBakedCaption(QPainter& painter, const BakedCaption& caption);

class CaptionLabel final : public QLabel {
    Q_OBJECT

public:
    using QLabel::QLabel;

    // Whether the last paint copied the build's pixels rather than drawing the text.
    bool ShowedBakedCaption() const { return m_showedBaked; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_showedBaked = false;
};

} // namespace norvane::ui
