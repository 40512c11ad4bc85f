#include "placement.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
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

// The screen the window is on, as Qt last told it.
const QScreen* ScreenOf(const QWidget* window) {
    const QWindow* handle = window->windowHandle();
    return handle != nullptr ? handle->screen() : nullptr;
}

// Qt's Wayland platform gives a screen's whole output as its available area, and a window neither
// learns where it is nor chooses its place: a Wayland client is told nothing of the desktop's
// panels, and the compositor places its windows.
bool OnWayland() {
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

// Fits the window, in its frame as now known, to the free area of `screen`. Returns that area and,
// in `resized`, whether the window's size changed.
QRect FitTo(QWidget* window, const QScreen& screen, const FitInto& fit, bool& resized) {
    const QMargins frame = FrameOf(window);
    QRect available = FreeArea(screen.availableGeometry(), frame, !OnWayland());
    const qreal ratio = screen.devicePixelRatio();
    if (ratio != std::floor(ratio)) {
        // At a fractional ratio the toolkit rounds the window's position and its size to device
        // pixels separately, which can put the last row one device pixel past an edge the
        // logical rectangle just touches. One logical pixel less on the right and at the bottom
        // keeps the window inside.
        available.adjust(0, 0, -1, -1);
    }
    const QSize before = window->size();
    fit(frame, available);
    resized = window->size() != before;
    return available;
}

// A new size is sent with the client's own position and a gravity that places the client, not the
// frame; asking for the frame's place again gives the window manager back the frame's gravity, so
// that a later move by anyone places the frame where it is asked to.
void KeepFrameGravity(QWindow* handle) {
    handle->setFramePosition(handle->framePosition());
}

// Fits the window to the free area of the screen that holds `designPosition` (on Wayland, of the
// screen it is on). Before the window is shown it is moved to its opening position there; once
// shown, only when part of it lies outside that area (put back).
void Place(QWidget* window, QPoint designPosition, const FitInto& fit) {
    QWindow* handle = window->windowHandle();
    const QScreen* screen =
        OnWayland() && handle != nullptr ? handle->screen() : ScreenAt(designPosition);
    if (screen == nullptr) {
        return; // no screen at all: nothing to fit into
    }
    bool resized = false;
    const QRect available = FitTo(window, *screen, fit, resized);
    const QMargins frame = FrameOf(window);
    const QPoint at = OpeningPosition(designPosition, window->size(), frame, available);
    if (handle == nullptr || !window->isVisible()) {
        if (at != window->pos()) {
            window->move(at);
        }
        return;
    }
    const QRect whole(handle->framePosition(), window->size().grownBy(frame));
    if (!available.contains(whole)) {
        handle->setFramePosition(at);
    } else if (resized) {
        KeepFrameGravity(handle);
    }
}

// Fits the shown window to the free area of the screen it has come onto, where it is: laid out as
// it would have opened there.
void Refit(QWidget* window, const FitInto& fit) {
    QWindow* handle = window->windowHandle();
    if (handle == nullptr || handle->screen() == nullptr) {
        return;
    }
    bool resized = false;
    FitTo(window, *handle->screen(), fit, resized);
    if (resized) {
        KeepFrameGravity(handle);
    }
}

// Places the window when it is shown, and again at the window manager's first placement of it;
// fits it anew on each screen it comes onto.
class Replacer final : public QObject {
public:
    Replacer(QWidget* window, QPoint designPosition, FitInto fit)
        : QObject(window), m_window(window), m_designPosition(designPosition),
          m_fit(std::move(fit)) {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (watched == m_window && type == QEvent::Show) {
            Place(m_window, m_designPosition, m_fit);
            // The widget learns nothing when its window is first exposed, nor when it comes onto
            // another screen; its QWindow does, and exists from now on.
            if (QWindow* handle = m_window->windowHandle(); handle != nullptr && !m_watching) {
                m_watching = true;
                handle->installEventFilter(this);
                // Queued: Qt works out the window's geometry on the new screen only after it has
                // told of the screen.
                connect(handle, &QWindow::screenChanged, this, &Replacer::ScreenChanged,
                        Qt::QueuedConnection);
            }
        } else if (watched != m_window && type == QEvent::Expose) {
            if (m_first.Exposed(FrameOf(m_window), ScreenOf(m_window),
                                m_window->devicePixelRatioF())) {
                Place(m_window, m_designPosition, m_fit);
            }
        } else if (watched == m_window && (type == QEvent::Move || type == QEvent::Resize)) {
            if (m_first.Moved(FrameOf(m_window), ScreenOf(m_window),
                              m_window->devicePixelRatioF())) {
                Place(m_window, m_designPosition, m_fit);
            }
        }
        return false;
    }

private:
    void ScreenChanged() { Refit(m_window, m_fit); }

    QWidget* m_window;
    QPoint m_designPosition;
    FitInto m_fit;
    FirstPlacement m_first;
    bool m_watching = false;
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

QRect FreeArea(const QRect& available, QMargins frame, bool toldPanels) {
    if (toldPanels) {
        return available;
    }
    return available.adjusted(0, UntoldPanel + (frame.top() == 0 ? UntoldTitleBar : 0), 0, 0);
}

bool FirstPlacement::Exposed(QMargins frame, const void* screen, qreal ratio) {
    if (m_exposed) {
        return false;
    }
    m_exposed = true;
    m_frame = frame;
    m_screen = screen;
    m_ratio = ratio;
    return true;
}

bool FirstPlacement::Moved(QMargins frame, const void* screen, qreal ratio) {
    if (!m_exposed || (frame == m_frame && screen == m_screen && ratio == m_ratio)) {
        return false;
    }
    const bool sameScreen = screen == m_screen && ratio == m_ratio;
    m_frame = frame;
    m_screen = screen;
    m_ratio = ratio;
    return sameScreen;
}

void PlaceOnScreen(QWidget* window, QPoint designPosition, FitInto fit) {
    window->move(designPosition);
    Place(window, designPosition, fit);
    new Replacer(window, designPosition, std::move(fit));
}

} // namespace norvane::ui
