#include "access.h"

#include "box_accessible.h"
#include "bus_guard.h"
#include "news_channel.h"

#include <QAccessible>
#include <utility>

namespace norvane::ui {
namespace {

// Qt asks each factory in turn for an object's interface; one factory makes all of the game's.
QAccessibleInterface* Factory(const QString& className, QObject* object) {
    if (QAccessibleInterface* box = BoxInterface(object)) {
        return box;
    }
    return NewsChannel::InterfaceOf(className, object);
}

} // namespace

Access::Access() {
    QAccessible::installFactory(Factory);
    GuardAccessibilityBus();
}

Access::~Access() {
    QAccessible::removeFactory(Factory);
}

std::unique_ptr<Announcer> Access::Serve(QWidget& window, Announcer::RowOf rowOf) {
    return std::make_unique<Announcer>(&window, std::move(rowOf));
}

} // namespace norvane::ui
