// What the window tests share: a shown window with a beeper of the test's choice (most count the
// beeps instead of sounding them), and real mouse and key events delivered through the window
// system the way a player's clicks and keys arrive.
#pragma once

#include "beeper.h"
#include "binding.h"
#include "fonts.h"
#include "main_window.h"
#include "picture_box.h"
#include "solutions.h"
#include "to_qt.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <array>
#include <memory>
#include <qpa/qwindowsysteminterface.h>
#include <set>
#include <utility>
#include <vector>

namespace norvane::ui::test {

class CountingBeeper final : public Beeper {
public:
    void Sound(Beep beep) override { beeps.push_back(beep); }
    std::vector<Beep> beeps;
};

using check::FirstEmptyCell;
using check::FirstGivenCell;
using check::IsGiven;
using check::SolutionTile;

// One period of a running timer, delivered at once instead of a second later; false when the
// timer is stopped.
inline bool DeliverTick(QTimer* timer) {
    if (!timer->isActive()) {
        return false;
    }
    QTimerEvent event(timer->timerId());
    QCoreApplication::sendEvent(timer, &event);
    return true;
}

// Counts the paint events of the boxes it watches, and names the boxes that painted.
class PaintCounter final : public QObject {
public:
    explicit PaintCounter(const QList<PictureBox*>& boxes) {
        for (PictureBox* box : boxes) {
            box->installEventFilter(this);
        }
    }
    int count = 0;
    std::set<QString> painted;

protected:
    bool eventFilter(QObject* object, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            ++count;
            painted.insert(object->objectName());
        }
        return false;
    }
};

inline QString ControlName(std::string_view name, int index = NoIndex) {
    return FromUtf8(ObjectName(name, index));
}
inline QString ControlName(const ControlDesign& c) {
    return FromUtf8(ObjectName(c));
}

// The program's fonts, set up as its main sets them up before its window, once for the test
// process.
inline const StartedFonts& Fonts() {
    static const StartedFonts fonts = SetUpFonts();
    return fonts;
}

// The program's accessibility hooks, installed once for the test program as main installs them.
inline Access& TheAccess() {
    static Access access;
    return access;
}

// The window, shown, with its beeps going to a `SomeBeeper` made from the arguments given.
template <class SomeBeeper> class WindowWith {
public:
    template <class... BeeperArguments>
    explicit WindowWith(BeeperArguments&&... arguments)
        : beeper(std::forward<BeeperArguments>(arguments)...),
          window(std::make_unique<MainWindow>(beeper, TheAccess(), Fonts().designFace)) {
        window->show();
        if (!QTest::qWaitForWindowExposed(window.get())) {
            qFatal("the window was never exposed");
        }
    }

    template <class T = QWidget> T* Find(const char* name, int index = NoIndex) const {
        T* widget = window->findChild<T*>(ControlName(name, index));
        if (widget == nullptr) {
            qFatal("no control %s", qPrintable(ControlName(name, index)));
        }
        return widget;
    }
    PictureBox* Box(const char* name, int index = NoIndex) const {
        return Find<PictureBox>(name, index);
    }
    QString Text(const char* name) const { return Find<QLineEdit>(name)->text(); }
    QString Caption(const char* name) const { return Find<QLabel>(name)->text(); }

    // A point in window coordinates where `widget` is what the player sees and clicks: its centre.
    QPoint CentreOf(const QWidget* widget) const {
        return widget->mapTo(window.get(), widget->rect().center());
    }

    // Press and release of the left button at a window point, through the window system: Qt finds
    // the widget under the point exactly as for a real mouse.
    void ClickAt(QPoint point, Qt::MouseButton button = Qt::LeftButton) const {
        QTest::mouseClick(window->windowHandle(), button, {}, point);
    }
    void Click(const QWidget* widget) const { ClickAt(CentreOf(widget)); }
    void Click(const char* name, int index = NoIndex) const { Click(Find(name, index)); }
    void PressAt(QPoint point, Qt::MouseButton button = Qt::LeftButton) const {
        QTest::mousePress(window->windowHandle(), button, {}, point);
    }
    void ReleaseAt(QPoint point, Qt::MouseButton button = Qt::LeftButton) const {
        QTest::mouseRelease(window->windowHandle(), button, {}, point);
    }

    // Makes the window the active one, as a player's click on it would: only then does it take
    // keys and send focus events.
    void Activate() const {
        window->activateWindow();
        if (!QTest::qWaitForWindowActive(window.get())) {
            qFatal("the window never became active");
        }
    }
    // A key pressed and released, through the window system to whatever has the focus.
    void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        KeyEvent(QEvent::KeyPress, key, modifiers);
        KeyEvent(QEvent::KeyRelease, key, modifiers);
    }
    // One press or release with the repeat flag as given, at a moment of its own: 50 ms after the
    // last key event unless `sameMoment` (a platform's repeat: a release and a press at once).
    void KeyEvent(QEvent::Type type, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
                  bool autoRepeat = false, bool sameMoment = false) {
        if (!sameMoment) {
            m_keyTime += 50;
        }
        const char ascii = QTest::keyToAscii(Qt::Key(key));
        const QString text = ascii != 0 ? QString(QChar::fromLatin1(ascii)) : QString();
        QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::SynchronousDelivery>(
            window->windowHandle(), m_keyTime, type, key, modifiers, text, autoRepeat);
        QCoreApplication::processEvents();
    }

    // The first control that does not show what the binding says it shows of the window's state,
    // with what it shows instead; empty when every control agrees.
    QString ControlNotShowingTheState() const {
        const FormState& state = window->State();
        for (std::size_t row = 0; row < Form1Design.controls.size(); ++row) {
            const ControlDesign& c = Form1Design.controls[row];
            const Shown expected = ShownOf(c, state);
            QObject* control = ControlOfRow(row);
            QString shown;
            bool agrees = true;
            switch (c.Kind()) {
            case ControlKind::PictureBox: {
                const auto* box = static_cast<const PictureBox*>(control);
                const Colour colour = expected.box.colour;
                const QColor colourShown = colour == DefaultBackground
                                               ? window->palette().color(QPalette::Window)
                                               : ToQColor(colour);
                agrees = box->Background() == colourShown &&
                         box->PictureName() == expected.box.picture &&
                         box->isVisibleTo(window.get()) == expected.box.visible;
                shown = QStringLiteral("%1 picture %2 %3")
                            .arg(box->Background().name())
                            .arg(static_cast<int>(box->PictureName()))
                            .arg(box->isVisibleTo(window.get()) ? "visible" : "hidden");
                break;
            }
            case ControlKind::TextBox:
                shown = static_cast<const QLineEdit*>(control)->text();
                agrees = shown == FromUtf8(expected.text);
                break;
            case ControlKind::Label:
                shown = static_cast<const QLabel*>(control)->text();
                agrees = shown == FromUtf8(expected.text);
                break;
            case ControlKind::Timer: {
                const auto* timer = static_cast<const QTimer*>(control);
                const int interval = timer->isActive() ? timer->interval() : 0;
                shown = QString::number(interval);
                agrees = interval == static_cast<int>(expected.interval);
                break;
            }
            case ControlKind::CommandButton:
                break;
            }
            if (!agrees) {
                return ControlName(c) + QStringLiteral(" shows ") + shown;
            }
        }
        return {};
    }

    SomeBeeper beeper;
    std::unique_ptr<MainWindow> window;

private:
    ulong m_keyTime = 1000;
    QObject* ControlOfRow(std::size_t row) const {
        if (m_controls[row] == nullptr) {
            m_controls[row] = window->findChild<QObject*>(ControlName(Form1Design.controls[row]));
        }
        return m_controls[row];
    }
    mutable std::array<QObject*, ControlCount> m_controls{};
};

// The window most tests play: its beeps are counted, not heard.
using ShownWindow = WindowWith<CountingBeeper>;

} // namespace norvane::ui::test
