#include "box_accessible.h"

#include "announcer.h"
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
        case QAccessible::Description: {
            // A hint is heard once: after the player has been on a cell (or a tile) it is left out.
            const auto* reader = widget()->window()->findChild<const Announcer*>(
                QString(), Qt::FindDirectChildrenOnly);
            if (reader != nullptr && reader->HintHeard(design.role)) {
                return {};
            }
            return AccessibleDescription(design);
        }
        default:
            return QAccessibleWidget::text(t);
        }
    }

private:
    const ReadableBox& m_box;
};

QAccessibleInterface* Factory(const QString&, QObject* object) {
    if (const auto* box = dynamic_cast<const ReadableBox*>(object)) {
        return new PictureBoxAccessible(static_cast<QWidget*>(object), *box);
    }
    return nullptr;
}

} // namespace

void InstallBoxAccessibility() {
    QAccessible::installFactory(Factory);
}

} // namespace norvane::ui
