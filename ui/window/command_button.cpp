#include "command_button.h"

#include <QStyleOptionButton>
#include <QStylePainter>

namespace norvane::ui {

CommandButton::CommandButton(const QString& caption, QWidget* parent)
    : QPushButton(caption, parent) {}

void CommandButton::SetFace(const QColor& colour) {
    m_face = colour;
    // Styles that draw from the palette shade the colour themselves; paintEvent covers the rest.
    QPalette pal = palette();
    pal.setColor(QPalette::Button, colour);
    setPalette(pal);
    update();
}

// Many styles (GTK, Breeze, native ones) ignore the palette's button colour, so the face is filled
// by hand between the style's own frame and label.
void CommandButton::paintEvent(QPaintEvent* event) {
    if (!m_face.isValid()) {
        QPushButton::paintEvent(event);
        return;
    }
    QStylePainter p(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    p.drawControl(QStyle::CE_PushButtonBevel, option);
    const QRect face = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
    p.fillRect(face, isDown() ? m_face.darker(120) : m_face);
    p.drawControl(QStyle::CE_PushButtonLabel, option);
    if (option.state & QStyle::State_HasFocus) {
        QStyleOptionFocusRect focus;
        focus.QStyleOption::operator=(option);
        focus.rect = style()->subElementRect(QStyle::SE_PushButtonFocusRect, &option, this);
        focus.backgroundColor = m_face;
        p.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
    }
}

} // namespace norvane::ui
