// Held keys on a real X server (run under xvfb-run): keys go down and up through XTest, and the
// server's own auto-repeat makes the repeats, which reach the window the way Qt's X11 platform
// delivers them (a release and a press each, with Qt's guess of the repeat flag).
#include "window_fixture.h"

#include <QApplication>
#include <QKeyEvent>
#include <cstdlib>
#include <vector>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

namespace norvane::ui::test {
namespace {

constexpr xcb_keysym_t Space = 0x0020;
constexpr xcb_keysym_t Return = 0xff0d;
constexpr xcb_keysym_t KeypadEnter = 0xff8d;
constexpr xcb_keysym_t Three = 0x0033;
constexpr xcb_keysym_t Right = 0xff53;
constexpr xcb_keysym_t Down = 0xff54;

// Input through the X server's XTest extension: as if from the keyboard and mouse.
class FakeInput {
public:
    FakeInput() : m_connection(xcb_connect(nullptr, nullptr)) {
        if (xcb_connection_has_error(m_connection) != 0) {
            qFatal("no X server in DISPLAY");
        }
        const xcb_setup_t* setup = xcb_get_setup(m_connection);
        m_root = xcb_setup_roots_iterator(setup).data->root;
        m_minKeycode = setup->min_keycode;
        const auto count = static_cast<std::uint8_t>(setup->max_keycode - setup->min_keycode + 1);
        xcb_get_keyboard_mapping_reply_t* mapping = xcb_get_keyboard_mapping_reply(
            m_connection, xcb_get_keyboard_mapping(m_connection, m_minKeycode, count), nullptr);
        if (mapping == nullptr) {
            qFatal("no keyboard mapping");
        }
        m_perKeycode = mapping->keysyms_per_keycode;
        const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(mapping);
        m_keysyms.assign(syms, syms + xcb_get_keyboard_mapping_keysyms_length(mapping));
        std::free(mapping);
    }
    ~FakeInput() { xcb_disconnect(m_connection); }
    FakeInput(const FakeInput&) = delete;
    FakeInput& operator=(const FakeInput&) = delete;

    void Key(xcb_keysym_t keysym, bool down) {
        Send(down ? XCB_KEY_PRESS : XCB_KEY_RELEASE, KeycodeOf(keysym));
    }
    // A left click at a point of the screen.
    void Click(QPoint global) {
        xcb_test_fake_input(m_connection, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, m_root,
                            static_cast<std::int16_t>(global.x()),
                            static_cast<std::int16_t>(global.y()), 0);
        Send(XCB_BUTTON_PRESS, 1);
        Send(XCB_BUTTON_RELEASE, 1);
    }

private:
    void Send(std::uint8_t type, std::uint8_t detail) {
        xcb_test_fake_input(m_connection, type, detail, XCB_CURRENT_TIME, m_root, 0, 0, 0);
        xcb_flush(m_connection);
    }
    std::uint8_t KeycodeOf(xcb_keysym_t keysym) const {
        for (std::size_t k = 0; k < m_keysyms.size(); ++k) {
            if (m_keysyms[k] == keysym) {
                return static_cast<std::uint8_t>(m_minKeycode + k / m_perKeycode);
            }
        }
        qFatal("no key for keysym 0x%x", keysym);
    }

    xcb_connection_t* m_connection;
    xcb_window_t m_root = 0;
    std::uint8_t m_minKeycode = 0;
    std::size_t m_perKeycode = 1;
    std::vector<xcb_keysym_t> m_keysyms;
};

// Counts the presses of one key that reach the window (its QWindow, where the game sees them),
// and how many Qt flagged as repeats.
class PressCounter : public QObject {
public:
    explicit PressCounter(int key) : m_key(key) { qApp->installEventFilter(this); }
    int presses = 0;
    int flagged = 0;

protected:
    bool eventFilter(QObject* object, QEvent* event) override {
        if (event->type() == QEvent::KeyPress && object->isWindowType()) {
            const auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == m_key) {
                ++presses;
                flagged += key->isAutoRepeat() ? 1 : 0;
            }
        }
        return false;
    }

private:
    int m_key;
};

} // namespace

class XKeysTest : public QObject {
    Q_OBJECT

    std::unique_ptr<ShownWindow> w;
    FakeInput input;

    const FormState& State() const { return w->window->State(); }
    // Holds a key down for `ms` through the X server, then lets it go.
    void Hold(xcb_keysym_t keysym, int ms) {
        input.Key(keysym, true);
        QTest::qWait(ms);
        input.Key(keysym, false);
        QTest::qWait(200); // the release arrives
    }

private slots:
    void initTestCase() { QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb")); }
    void init() {
        w = std::make_unique<ShownWindow>();
        w->Activate();
        w->Click("Command1");
        QCOMPARE(State().Interval, 1000u);
    }
    void cleanup() { w.reset(); }

    // Space, Enter or keypad Enter held for 1.5 s on an empty cell with a wrong kanji chosen: the
    // server repeats it a dozen times or more, and the player makes one mistake.
    void heldActivationIsOneMistake_data() {
        QTest::addColumn<uint>("keysym");
        QTest::addColumn<int>("key");
        QTest::newRow("Space") << uint(Space) << int(Qt::Key_Space);
        QTest::newRow("Return") << uint(Return) << int(Qt::Key_Return);
        QTest::newRow("keypad Enter") << uint(KeypadEnter) << int(Qt::Key_Enter);
    }
    void heldActivationIsOneMistake() {
        QFETCH(uint, keysym);
        QFETCH(int, key);
        const int cell = FirstEmptyCell();
        w->Box("Picture1", cell)->setFocus(Qt::OtherFocusReason);
        w->Key(Qt::Key_1 + (SolutionTile(cell) + 1) % 9); // a wrong kanji
        PressCounter counter(key);
        Hold(keysym, 1500);
        qInfo("%d presses reached the window, %d flagged as repeats", counter.presses,
              counter.flagged);
        QVERIFY2(counter.presses >= 5, "the X server did not repeat the held key");
        QCOMPARE(State().MistakeCount, 1);
        QCOMPARE(w->beeper.beeps, std::vector<Beep>{Beep::Mistake});
        Hold(keysym, 100);
        QTRY_COMPARE(State().MistakeCount, 2);
    }

    // A held 3 chooses tile 3 once: a tile clicked while 3 is still held stays chosen.
    void heldDigitChoosesOnce() {
        w->Box("Picture1", FirstEmptyCell())->setFocus(Qt::OtherFocusReason);
        PressCounter counter(Qt::Key_3);
        input.Key(Three, true);
        QTRY_COMPARE(State().SelectedIndex, std::int16_t{2});
        QTest::qWait(800);
        const QWidget* tile = w->Find("Picture2", 6);
        input.Click(tile->mapToGlobal(tile->rect().center()));
        QTRY_COMPARE(State().SelectedIndex, std::int16_t{6});
        QTest::qWait(700);
        input.Key(Three, false);
        QTest::qWait(200);
        qInfo("%d presses reached the window, %d flagged as repeats", counter.presses,
              counter.flagged);
        QVERIFY2(counter.presses >= 5, "the X server did not repeat the held key");
        QCOMPARE(State().SelectedIndex, std::int16_t{6});
    }

    // A held arrow moves the focus on, cell after cell, until the board's edge.
    void heldArrowMovesOn_data() {
        QTest::addColumn<uint>("keysym");
        QTest::addColumn<int>("step");
        QTest::newRow("Right") << uint(Right) << 1;
        QTest::newRow("Down") << uint(Down) << 9;
    }
    void heldArrowMovesOn() {
        QFETCH(uint, keysym);
        QFETCH(int, step);
        w->Box("Picture1", 0)->setFocus(Qt::OtherFocusReason);
        Hold(keysym, 1500);
        QTRY_COMPARE(QApplication::focusWidget(), w->Box("Picture1", 8 * step));
    }
};

} // namespace norvane::ui::test

QTEST_MAIN(norvane::ui::test::XKeysTest)
#include "x_keys_test.moc"
