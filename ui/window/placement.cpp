#include "placement.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <utility>

namespace norvane::ui {
namespace {

QScreen* ScreenAt(QPoint position) {
    QScreen* screen = QGuiApplication::screenAt(position);
    return screen != nullptr ? screen : QGuiApplication::primaryScreen();
}

QMargins FrameOf(const QWidget* window) {
    const QWindow* handle = window->windowHandle();
    return handle != nullptr ? handle->frameMargins() : QMargins();
}

void Place(QWidget* window, QPoint designPosition, const FitInto& fit) {
    const QScreen* screen = ScreenAt(designPosition);
    if (screen == nullptr) {
        return; // no screen at all: nothing to fit into
    }
    QRect available = screen->availableGeometry();
    const qreal ratio = screen->devicePixelRatio();
    if (ratio != std::floor(ratio)) {
        // At a fractional ratio the toolkit rounds the window's position and its size to device
        // pixels separately, which can put the last row one device pixel past an edge the
        // logical rectangle just touches. One logical pixel less on the right and at the bottom
        // keeps the window inside.
        available.adjust(0, 0, -1, -1);
    }
    const QMargins frame = FrameOf(window);
    fit(frame, available);
    const QPoint at = OpeningPosition(designPosition, window->size(), frame, available);
    QWindow* handle = window->windowHandle();
    if (handle == nullptr || !window->isVisible()) {
        if (at != window->pos()) {
            window->move(at);
        }
    } else if (at != handle->framePosition()) {
        handle->setFramePosition(at);
    }
}

// A window manager may still carry out the window's first placement after the window asked to
// move at its first expose, and leave it where it was first asked to be. For this long after that
// expose, a window moved elsewhere is put back; after it, the window is the player's to move.
constexpr int SettleMilliseconds = 1000;

// Places the window again when it is shown, when it is first exposed and whenever it moves while
// the window manager settles; then removes itself.
class Replacer final : public QObject {
public:
    Replacer(QWidget* window, QPoint designPosition, FitInto fit)
        : QObject(window), m_window(window), m_designPosition(designPosition),
          m_fit(std::move(fit)) {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == m_window && event->type() == QEvent::Show) {
            Place(m_window, m_designPosition, m_fit);
            // The widget learns nothing when its window is first exposed; its QWindow does, and
            // exists from now on.
            if (QWindow* handle = m_window->windowHandle()) {
                handle->installEventFilter(this);
            }
        } else if (watched != m_window && event->type() == QEvent::Expose && !m_exposed) {
            m_exposed = true;
            Place(m_window, m_designPosition, m_fit);
            QTimer::singleShot(SettleMilliseconds, this, &QObject::deleteLater);
        } else if (watched == m_window && event->type() == QEvent::Move && m_exposed) {
            Place(m_window, m_designPosition, m_fit);
        }
        return false;
    }

private:
    QWidget* m_window;
    QPoint m_designPosition;
    FitInto m_fit;
    bool m_exposed = false;
};

} // namespace

QPoint OpeningPosition(QPoint designPosition, QSize clientSize, QMargins frame,
                       const QRect& available) {
    const QSize whole = clientSize.grownBy(frame);
    if (available.contains(QRect(designPosition, whole))) {
        return designPosition;
    }
    if (whole.width() > available.width() || whole.height() > available.height()) {
        return available.topLeft();
    }
    return {
        std::clamp(designPosition.x(), available.left(), available.right() + 1 - whole.width()),
        std::clamp(designPosition.y(), available.top(), available.bottom() + 1 - whole.height())};
}

qreal FittingZoom(QSize designClient, QMargins frame, const QRect& available) {
    const QSize room = available.size().shrunkBy(frame);
    if (room.width() >= designClient.width() && room.height() >= designClient.height()) {
        return 1;
    }
    // Zoomed keeps the first pixel at 0 and puts the last at round((size - 1) * zoom): a zoom of
    // (room - 1) / (size - 1) puts it exactly on the last pixel of the room.
    const auto fitting = [](int size, int room) {
        return size <= 1 ? 1.0 : static_cast<qreal>(room - 1) / (size - 1);
    };
    const qreal zoom = std::min({1.0, fitting(designClient.width(), room.width()),
                                 fitting(designClient.height(), room.height())});
    return std::max(zoom, MinimumZoom);
}

QRect Zoomed(const QRect& design, qreal zoom) {
    if (zoom == 1) {
        return design;
    }
    const auto at = [zoom](int pixel) { return static_cast<int>(std::lround(pixel * zoom)); };
    const QPoint first(at(design.left()), at(design.top()));
    const QPoint last(at(design.right()), at(design.bottom()));
    return {first, last};
}

void PlaceOnScreen(QWidget* window, QPoint designPosition, FitInto fit) {
    window->move(designPosition);
    Place(window, designPosition, fit);
    new Replacer(window, designPosition, std::move(fit));
}

} // namespace norvane::ui
