#include "screen_extents.h"

#include <QAccessible>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusVirtualObject>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QWindow>
#include <cmath>

namespace norvane::ui {
namespace {

// Qt's bridge serves every accessible object under this path, as the path, a slash and the
// object's accessible id (QAccessible::uniqueId) in decimal, or "root" for the application; it
// talks to the AT-SPI bus through the connection it names "a11y". Both are Qt's own choices, the
// same from Qt 5 to Qt 6.8. Should either change, nothing is wrapped and Qt answers alone.
constexpr char ObjectsPath[] = "/org/a11y/atspi/accessible";
constexpr char BridgeConnection[] = "a11y";

constexpr char ComponentInterface[] = "org.a11y.atspi.Component";
constexpr char TextInterface[] = "org.a11y.atspi.Text";

// AT-SPI's coordinate types: from the screen's, the window's or the parent's top-left corner.
enum CoordType : uint { ScreenCoords = 0, WindowCoords = 1, ParentCoords = 2 };

// A rectangle as AT-SPI's GetExtents returns it: the struct (iiii).
struct Extents {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

QDBusArgument& operator<<(QDBusArgument& argument, const Extents& e) {
    argument.beginStructure();
    argument << e.x << e.y << e.width << e.height;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, Extents& e) {
    argument.beginStructure();
    argument >> e.x >> e.y >> e.width >> e.height;
    argument.endStructure();
    return argument;
}

} // namespace
} // namespace norvane::ui

Q_DECLARE_METATYPE(norvane::ui::Extents)

namespace norvane::ui {
namespace {

// Qt scales its coordinates about each screen's top-left corner, which keeps its place: a point
// of Qt's on `screen` lies at origin + (point - origin) * ratio in the X server's pixels. On X11
// the screen's pixel ratio is Qt's scale alone; the platform adds none. Without a screen Qt has no
// scale either.
QPointF ToPixels(QPointF point, const QScreen* screen) {
    if (screen == nullptr) {
        return point;
    }
    const QPointF origin = screen->geometry().topLeft();
    return origin + (point - origin) * screen->devicePixelRatio();
}

// The pixels a rectangle of Qt's covers: its first and its past-the-end rows and columns scaled,
// as they are painted. An empty rectangle (a hidden control's) stays as Qt gave it.
QRect ToPixels(const QRect& rect, const QScreen* screen) {
    if (rect.isEmpty()) {
        return rect;
    }
    const QPointF first = ToPixels(QPointF(rect.topLeft()), screen);
    const QPointF end =
        ToPixels(QPointF(rect.topLeft()) + QPointF(rect.width(), rect.height()), screen);
    const int x = qRound(first.x());
    const int y = qRound(first.y());
    return {x, y, qRound(end.x()) - x, qRound(end.y()) - y};
}

// The point of Qt's that the pixel `pixel` shows.
QPoint FromPixels(QPoint pixel, const QScreen* screen) {
    if (screen == nullptr) {
        return pixel;
    }
    const QPointF origin = screen->geometry().topLeft();
    const QPointF point = origin + (QPointF(pixel) - origin) / screen->devicePixelRatio();
    return {static_cast<int>(std::floor(point.x())), static_cast<int>(std::floor(point.y()))};
}

const QScreen* ScreenOf(const QAccessibleInterface& object) {
    const QWindow* window = object.window();
    return window != nullptr ? window->screen() : QGuiApplication::primaryScreen();
}

QRect PixelsOf(const QAccessibleInterface& object) {
    return ToPixels(object.rect(), ScreenOf(object));
}

// The window `object` is in: its ancestor (or itself) that is a child of the application.
QAccessibleInterface* WindowOf(QAccessibleInterface* object) {
    while (object != nullptr) {
        QAccessibleInterface* parent = object->parent();
        if (parent == nullptr || parent->role() == QAccessible::Application) {
            return object;
        }
        object = parent;
    }
    return nullptr;
}

// The pixel coordinates of `coordType` count from, for questions about `object`.
QPoint OriginFor(QAccessibleInterface& object, uint coordType) {
    QAccessibleInterface* from = coordType == WindowCoords   ? WindowOf(&object)
                                 : coordType == ParentCoords ? object.parent()
                                                             : nullptr;
    return from != nullptr ? PixelsOf(*from).topLeft() : QPoint();
}

QAccessibleInterface* ObjectAt(const QString& path) {
    const QString prefix = QLatin1String(ObjectsPath) + u'/';
    if (!path.startsWith(prefix)) {
        return nullptr;
    }
    const QStringView id = QStringView(path).mid(prefix.size());
    if (id == u"root") {
        return QAccessible::queryAccessibleInterface(qApp);
    }
    bool ok = false;
    const QAccessible::Id number = id.toUInt(&ok);
    return ok ? QAccessible::accessibleInterface(number) : nullptr;
}

// Qt's handler of the game's objects, with every coordinate in the X server's pixels: the
// questions whose answers hold coordinates are answered here, from the rectangles Qt's interfaces
// report; those that bring a point have it turned into Qt's screen coordinates and go on to Qt's
// handler; all else goes to Qt's handler as it came.
class PixelBridge final : public QDBusVirtualObject {
public:
    PixelBridge(QDBusVirtualObject* qt, QObject* parent) : QDBusVirtualObject(parent), m_qt(qt) {}

    QString introspect(const QString& path) const override {
        return m_qt != nullptr ? m_qt->introspect(path) : QString();
    }

    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        if (m_qt == nullptr) {
            return false;
        }
        QAccessibleInterface* object = ObjectAt(message.path());
        if (object != nullptr && object->isValid()) {
            if (message.interface() == QLatin1String(ComponentInterface)) {
                if (Component(*object, message, connection)) {
                    return true;
                }
            } else if (message.interface() == QLatin1String(TextInterface) &&
                       object->textInterface() != nullptr) {
                if (Text(*object, message, connection)) {
                    return true;
                }
            }
        }
        return m_qt->handleMessage(message, connection);
    }

private:
    // The questions of AT-SPI's Component interface that carry coordinates.
    bool Component(QAccessibleInterface& object, const QDBusMessage& message,
                   const QDBusConnection& connection) {
        const QString member = message.member();
        const QVariantList in = message.arguments();
        if (member == u"GetExtents" && in.size() == 1) {
            const QRect r = PixelsOf(object).translated(-OriginFor(object, in[0].toUInt()));
            return Reply(connection, message,
                         {QVariant::fromValue(Extents{r.x(), r.y(), r.width(), r.height()})});
        }
        if (member == u"GetPosition" && in.size() == 1) {
            const QPoint at = PixelsOf(object).topLeft() - OriginFor(object, in[0].toUInt());
            return Reply(connection, message, {at.x(), at.y()});
        }
        if (member == u"GetSize" && in.empty()) {
            const QSize size = PixelsOf(object).size();
            return Reply(connection, message, {size.width(), size.height()});
        }
        if (member == u"Contains" && in.size() == 3) {
            const QRect r = PixelsOf(object).translated(-OriginFor(object, in[2].toUInt()));
            return Reply(connection, message, {r.contains(in[0].toInt(), in[1].toInt())});
        }
        if (member == u"GetAccessibleAtPoint" && in.size() == 3) {
            return PassPoint(object, message, connection);
        }
        return false;
    }

    // The questions of AT-SPI's Text interface that carry coordinates.
    bool Text(QAccessibleInterface& object, const QDBusMessage& message,
              const QDBusConnection& connection) {
        QAccessibleTextInterface& text = *object.textInterface();
        const QString member = message.member();
        const QVariantList in = message.arguments();
        QRect shown;
        uint coordType = ScreenCoords;
        if (member == u"GetCharacterExtents" && in.size() == 2) {
            shown = text.characterRect(in[0].toInt());
            coordType = in[1].toUInt();
        } else if (member == u"GetRangeExtents" && in.size() == 3) {
            const int end = in[1].toInt() == -1 ? text.characterCount() : in[1].toInt();
            for (int offset = in[0].toInt(); offset < end; ++offset) {
                shown |= text.characterRect(offset);
            }
            coordType = in[2].toUInt();
        } else if (member == u"GetOffsetAtPoint" && in.size() == 3) {
            return PassPoint(object, message, connection);
        } else {
            return false;
        }
        if (shown.isEmpty()) {
            return Reply(connection, message, {-1, -1, 0, 0}); // as Qt answers for no text
        }
        const QRect r = ToPixels(shown, ScreenOf(object)).translated(-OriginFor(object, coordType));
        return Reply(connection, message, {r.x(), r.y(), r.width(), r.height()});
    }

    // Hands a question that brings a point (x, y, coordinate type) to Qt's handler, with the point
    // in Qt's screen coordinates.
    bool PassPoint(QAccessibleInterface& object, const QDBusMessage& message,
                   const QDBusConnection& connection) {
        const QVariantList in = message.arguments();
        const QPoint pixel =
            QPoint(in[0].toInt(), in[1].toInt()) + OriginFor(object, in[2].toUInt());
        const QPoint point = FromPixels(pixel, ScreenOf(object));
        QDBusMessage inQtsPoints = message;
        inQtsPoints.setArguments({point.x(), point.y(), static_cast<uint>(ScreenCoords)});
        return m_qt->handleMessage(inQtsPoints, connection);
    }

    static bool Reply(const QDBusConnection& connection, const QDBusMessage& message,
                      const QVariantList& out) {
        connection.send(message.createReply(out));
        return true;
    }

    QPointer<QDBusVirtualObject> m_qt;
};

// Puts a PixelBridge in front of Qt's handler each time the bridge starts serving.
class BridgeWrapper final : public QObject, public QAccessible::ActivationObserver {
public:
    BridgeWrapper() : QObject(qApp) {
        QAccessible::installActivationObserver(this);
        if (QAccessible::isActive()) {
            WrapSoon();
        }
    }
    ~BridgeWrapper() override { QAccessible::removeActivationObserver(this); }

    void accessibilityActiveChanged(bool active) override {
        if (active) {
            WrapSoon();
        }
    }

private:
    // The bridge registers its handler right after it has told the observers that it is active.
    void WrapSoon() { QMetaObject::invokeMethod(this, &BridgeWrapper::Wrap, Qt::QueuedConnection); }

    void Wrap() {
        QDBusConnection bus{QLatin1String(BridgeConnection)};
        const QString path = QLatin1String(ObjectsPath);
        auto* qt = qobject_cast<QDBusVirtualObject*>(bus.objectRegisteredAt(path));
        if (qt == nullptr || qt == m_bridge) {
            return;
        }
        qDBusRegisterMetaType<Extents>();
        bus.unregisterObject(path);
        delete m_bridge;
        m_bridge = new PixelBridge(qt, this);
        if (!bus.registerVirtualObject(path, m_bridge, QDBusConnection::SubPath)) {
            bus.registerVirtualObject(path, qt, QDBusConnection::SubPath);
        }
    }

    QPointer<PixelBridge> m_bridge;
};

} // namespace

void ReportExtentsInScreenPixels() {
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        new BridgeWrapper; // owned by the application
    }
}

} // namespace norvane::ui
