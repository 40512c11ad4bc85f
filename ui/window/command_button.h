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

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_face;
};

} // namespace norvane::ui
