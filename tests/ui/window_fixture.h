// What the window tests share: a beeper that counts instead of sounding, a shown window, and real
// mouse and key events delivered through the window system the way a player's clicks and keys
// arrive.
#pragma once

#include "beeper.h"
#include "main_window.h"
#include "picture_box.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QWindow>
#include <memory>
#include <qpa/qwindowsysteminterface.h>
#include <vector>

namespace norvane::ui::test {

class CountingBeeper final : public Beeper {
public:
    void Sound(Beep beep) override { beeps.push_back(beep); }
    std::vector<Beep> beeps;
};

inline QString ControlName(const char* name, int index = NoIndex) {
    return index == NoIndex ? QString::fromLatin1(name)
                            : QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(index);
}

class ShownWindow {
public:
    ShownWindow() : window(std::make_unique<MainWindow>(beeper)) {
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

    CountingBeeper beeper;
    std::unique_ptr<MainWindow> window;

private:
    ulong m_keyTime = 1000;
};

} // namespace norvane::ui::test
