/*
 * Gives each picture box an accessible interface of the Graphic role. Its name is built anew on
 * every request from the box's design row, its current picture and whether the widget is hidden,
 * while all other texts come from QAccessibleWidget. BoxInterface returns null for any object that
 * is not a ReadableBox.
 */
#include "box_accessible.h"

#include "reader_names.h"

#include <QAccessibleWidget>
#include <QWidget>

namespace norvane::ui {
namespace {

class PictureBoxAccessible final : public QAccessibleWidget {
public:
    PictureBoxAccessible(QWidget* widget, const ReadableBox& box)
        : QAccessibleWidget(widget, QAccessible::Graphic), m_box(box) {}

    QString text(QAccessible::Text t) const override {
        const ControlDesign& design = m_box.Design();
        switch (t) {
        case QAccessible::Name: {
            Shown shown;
            shown.box.picture = m_box.PictureName();
            shown.box.visible = !widget()->isHidden();
            return AccessibleName(design, shown);
        }
        default:
            return QAccessibleWidget::text(t);
        }
    }

private:
    const ReadableBox& m_box;
};

} // namespace

QAccessibleInterface* BoxInterface(QObject* object) {
    // A ReadableBox must also be a QWidget, as the static_cast assumes.
    if (const auto* box = dynamic_cast<const ReadableBox*>(object)) {
        return new PictureBoxAccessible(static_cast<QWidget*>(object), *box);
    }
    return nullptr;
}

} // namespace norvane::ui
