#include "placement.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cmath>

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

void Place(QWidget* window, QPoint designPosition) {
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
    const QPoint at =
        OpeningPosition(designPosition, window->size(), FrameOf(window), available);
    if (at != window->pos()) {
        window->move(at);
    }
}

// Places the window again when it is shown and when it is first exposed, then removes itself.
class Replacer final : public QObject {
public:
    Replacer(QWidget* window, QPoint designPosition)
        : QObject(window), m_window(window), m_designPosition(designPosition) {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == m_window && event->type() == QEvent::Show) {
            Place(m_window, m_designPosition);
            // The widget learns nothing when its window is first exposed; its QWindow does, and
            // exists from now on.
            if (QWindow* handle = m_window->windowHandle()) {
                handle->installEventFilter(this);
            }
        } else if (watched != m_window && event->type() == QEvent::Expose) {
            Place(m_window, m_designPosition);
            deleteLater();
        }
        return false;
    }

private:
    QWidget* m_window;
    QPoint m_designPosition;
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
    return {std::clamp(designPosition.x(), available.left(), available.right() + 1 - whole.width()),
            std::clamp(designPosition.y(), available.top(),
                       available.bottom() + 1 - whole.height())};
}

void PlaceOnScreen(QWidget* window, QPoint designPosition) {
    window->move(designPosition);
    Place(window, designPosition);
    new Replacer(window, designPosition);
}

} // namespace norvane::ui
