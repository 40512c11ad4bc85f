// A push button that can show a face colour of its own under any widget style.
#pragma once

#include <QColor>
#include <QPushButton>

namespace norvane::ui {

class CommandButton final : public QPushButton {
    Q_OBJECT

public:
    CommandButton(const QString& caption, QWidget* parent);

    // An invalid colour leaves the face to the style.
    void SetFace(const QColor& colour);
    QColor Face() const { return m_face; }

    // The QStyle::State the button is drawn in now.
    unsigned StyleState() const;
    // Whether the last paint copied the build's pixels (see baked_caption.h).
    bool ShowedBakedCaption() const { return m_showedBaked; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_face;
    bool m_showedBaked = false;
};

} // namespace norvane::ui
