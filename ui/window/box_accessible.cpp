/*
 * Gives each PictureBox an accessible interface whose name and description are worked out only
 * when assistive technology asks. The name comes from the picture the box shows and whether it is
 * hidden at that moment; the description is dropped once the main window's reader has heard the
 * hint for the box's role.
 */
#include "box_accessible.h"

#include "main_window.h"
#include "picture_box.h"
#include "reader_names.h"

#include <QAccessibleWidget>

namespace norvane::ui {
namespace {

class PictureBoxAccessible final : public QAccessibleWidget {
public:
    explicit PictureBoxAccessible(PictureBox* box) : QAccessibleWidget(box, QAccessible::Graphic) {}

    QString text(QAccessible::Text t) const override {
        const auto* box = static_cast<const PictureBox*>(widget());
        const ControlDesign& design = box->Design();
        switch (t) {
        case QAccessible::Name: {
            // Only the picture and visibility are filled in.
            Shown shown;
            shown.box.picture = box->PictureName();
            shown.box.visible = !box->isHidden();
            return AccessibleName(design, shown);
        }
        case QAccessible::Description: {
            // A hint is heard once: after the player has been on a cell (or a tile) it is left out.
            const auto* window = qobject_cast<const MainWindow*>(box->window());
            // A box outside a MainWindow always gives its hint.
            if (window != nullptr && window->Reader().HintHeard(design.role)) {
                return {};
            }
            return AccessibleDescription(design);
        }
        default:
            return QAccessibleWidget::text(t);
        }
    }
};

// Any other class gets nullptr, so Qt builds its interface some other way.
QAccessibleInterface* Factory(const QString& className, QObject* object) {
    if (className == QLatin1String(PictureBox::staticMetaObject.className())) {
        return new PictureBoxAccessible(static_cast<PictureBox*>(object));
    }
    return nullptr;
}

} // namespace

void InstallBoxAccessibility() {
    QAccessible::installFactory(Factory);
}

} // namespace norvane::ui
