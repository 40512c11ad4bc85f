#include "screen_extents.h"

#include <QAccessible>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusVirtualObject>
#include <QGuiApplication>
#include <QScreen>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <xcb/xcb.h>

namespace norvane::ui {
namespace {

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

// The window an object is in, as the conversion needs it: where its client area's top-left corner
// is in Qt's coordinates and in the X server's pixels, and Qt's scale there.
struct Frame {
    QPoint qtOrigin;
    QPoint pixelOrigin;
    qreal ratio = 1;
};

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

// Where the X server has the top-left pixel of `window`'s client area. Only the server knows it
// to the pixel: Qt keeps a window's position in its own coordinates, rounded. Nothing while the
// window has no X window, for asking would make one.
std::optional<QPoint> ServerOrigin(const QWindow& window) {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (window.handle() == nullptr || x11 == nullptr || x11->connection() == nullptr) {
        return std::nullopt;
    }
    xcb_connection_t* connection = x11->connection();
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const auto id = static_cast<xcb_window_t>(window.winId());
    xcb_translate_coordinates_reply_t* reply = xcb_translate_coordinates_reply(
        connection, xcb_translate_coordinates(connection, id, root, 0, 0), nullptr);
    if (reply == nullptr) {
        return std::nullopt;
    }
    std::optional<QPoint> origin;
    if (reply->same_screen != 0) {
        origin = QPoint(reply->dst_x, reply->dst_y);
    }
    std::free(reply);
    return origin;
}

Frame FrameOf(QAccessibleInterface& object) {
    const QWindow* window = object.window();
    const QAccessibleInterface* top = WindowOf(&object);
    if (window == nullptr || top == nullptr) {
        return {};
    }
    Frame frame{top->rect().topLeft(), top->rect().topLeft(), window->devicePixelRatio()};
    if (const std::optional<QPoint> origin = ServerOrigin(*window)) {
        frame.pixelOrigin = *origin;
    } else if (const QScreen* screen = window->screen()) {
        // Qt scales its coordinates about each screen's top-left corner, which keeps its place.
        const QPointF corner = screen->geometry().topLeft();
        const QPointF scaled = corner + (QPointF(frame.qtOrigin) - corner) * frame.ratio;
        frame.pixelOrigin = scaled.toPoint();
    }
    return frame;
}

// The pixels a rectangle of Qt's covers: its first and its past-the-end rows and columns in the
// window scaled, as they are painted, from the window's own pixel. An empty rectangle (a hidden
// control's) stays as Qt gave it.
QRect ToPixels(const QRect& rect, const Frame& frame) {
    if (rect.isEmpty()) {
        return rect;
    }
    const QPointF first = QPointF(rect.topLeft() - frame.qtOrigin) * frame.ratio;
    const QPointF end = first + QPointF(rect.width(), rect.height()) * frame.ratio;
    const int x = qRound(first.x());
    const int y = qRound(first.y());
    return QRect(x, y, qRound(end.x()) - x, qRound(end.y()) - y).translated(frame.pixelOrigin);
}

// The point of Qt's that the pixel (x, y) shows, for a pixel anywhere a client may name.
QPoint FromPixels(qint64 x, qint64 y, const Frame& frame) {
    const auto toQt = [&frame](qint64 pixel, int pixelOrigin, int qtOrigin) {
        const double point = qtOrigin + std::floor(double(pixel - pixelOrigin) / frame.ratio);
        // Far outside every screen either way; kept where Qt can add to it.
        constexpr double Far = 1 << 28;
        return static_cast<int>(std::clamp(point, -Far, Far));
    };
    return {toQt(x, frame.pixelOrigin.x(), frame.qtOrigin.x()),
            toQt(y, frame.pixelOrigin.y(), frame.qtOrigin.y())};
}

QRect PixelsOf(QAccessibleInterface& object) {
    return ToPixels(object.rect(), FrameOf(object));
}

// The pixel coordinates of `coordType` count from, for questions about `object`.
QPoint OriginFor(QAccessibleInterface& object, uint coordType) {
    QAccessibleInterface* from = coordType == WindowCoords   ? WindowOf(&object)
                                 : coordType == ParentCoords ? object.parent()
                                                             : nullptr;
    return from != nullptr ? PixelsOf(*from).topLeft() : QPoint();
}

bool Reply(const QDBusConnection& connection, const QDBusMessage& message,
           const QVariantList& out) {
    connection.send(message.createReply(out));
    return true;
}

// Hands a question that brings a point (x, y, coordinate type) to Qt's handler, with the point
// in Qt's screen coordinates.
bool PassPoint(QAccessibleInterface& object, const QDBusMessage& message,
               const QDBusConnection& connection, QDBusVirtualObject& qt) {
    const QVariantList in = message.arguments();
    const QPoint origin = OriginFor(object, in[2].toUInt());
    const QPoint point = FromPixels(qint64{in[0].toInt()} + origin.x(),
                                    qint64{in[1].toInt()} + origin.y(), FrameOf(object));
    QDBusMessage inQtsPoints = message;
    inQtsPoints.setArguments({point.x(), point.y(), static_cast<uint>(ScreenCoords)});
    return qt.handleMessage(inQtsPoints, connection);
}

// The questions of AT-SPI's Component interface that carry coordinates.
bool Component(QAccessibleInterface& object, const QDBusMessage& message,
               const QDBusConnection& connection, QDBusVirtualObject& qt) {
    const QString member = message.member();
    const QVariantList in = message.arguments();
    if (member == u"GetExtents") {
        qDBusRegisterMetaType<Extents>(); // once is enough; again costs a look-up
        const QRect r = PixelsOf(object).translated(-OriginFor(object, in[0].toUInt()));
        return Reply(connection, message,
                     {QVariant::fromValue(Extents{r.x(), r.y(), r.width(), r.height()})});
    }
    if (member == u"GetPosition") {
        const QPoint at = PixelsOf(object).topLeft() - OriginFor(object, in[0].toUInt());
        return Reply(connection, message, {at.x(), at.y()});
    }
    if (member == u"GetSize") {
        const QSize size = PixelsOf(object).size();
        return Reply(connection, message, {size.width(), size.height()});
    }
    if (member == u"Contains") {
        const QRect r = PixelsOf(object).translated(-OriginFor(object, in[2].toUInt()));
        return Reply(connection, message, {r.contains(in[0].toInt(), in[1].toInt())});
    }
    if (member == u"GetAccessibleAtPoint") {
        return PassPoint(object, message, connection, qt);
    }
    return false;
}

// The questions of AT-SPI's Text interface that carry coordinates. Offsets are kept to the text
// (and its end, where the caret may stand): the work is the text's length at most, whatever the
// client asks.
bool Text(QAccessibleInterface& object, const QDBusMessage& message,
          const QDBusConnection& connection, QDBusVirtualObject& qt) {
    QAccessibleTextInterface& text = *object.textInterface();
    const QString member = message.member();
    const QVariantList in = message.arguments();
    const int count = text.characterCount();
    QRect shown;
    uint coordType = ScreenCoords;
    if (member == u"GetCharacterExtents") {
        const int offset = in[0].toInt();
        if (offset >= 0 && offset <= count) {
            shown = text.characterRect(offset);
        }
        coordType = in[1].toUInt();
    } else if (member == u"GetRangeExtents") {
        const int start = std::clamp(in[0].toInt(), 0, count);
        const int end = in[1].toInt() == -1 ? count : std::clamp(in[1].toInt(), 0, count);
        for (int offset = start; offset < end; ++offset) {
            shown |= text.characterRect(offset);
        }
        coordType = in[2].toUInt();
    } else if (member == u"GetOffsetAtPoint") {
        return PassPoint(object, message, connection, qt);
    } else {
        return false;
    }
    if (shown.isEmpty()) {
        return Reply(connection, message, {-1, -1, 0, 0}); // as Qt answers for no text
    }
    const QRect r = ToPixels(shown, FrameOf(object)).translated(-OriginFor(object, coordType));
    return Reply(connection, message, {r.x(), r.y(), r.width(), r.height()});
}

} // namespace

bool AnswerInScreenPixels(QAccessibleInterface& object, const QDBusMessage& message,
                          const QDBusConnection& connection, QDBusVirtualObject& qt) {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        return false;
    }
    if (message.interface() == QLatin1String(ComponentInterface)) {
        return Component(object, message, connection, qt);
    }
    if (message.interface() == QLatin1String(TextInterface) && object.textInterface() != nullptr) {
        return Text(object, message, connection, qt);
    }
    return false;
}

} // namespace norvane::ui
