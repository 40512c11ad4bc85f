// What a screen reader hears: the events the window sends through QAccessible, recorded by an
// update handler in place of the platform's bridge (on Linux, AT-SPI), while keys play the game.
#include "accessible_names.h"
#include "norvane/problems.h"
#include "window_fixture.h"

#include <QAccessible>
#include <QApplication>
#include <QTimer>
#include <QTimerEvent>
#include <QtGui/private/qguiapplication_p.h>
#include <QtGui/qpa/qplatformaccessibility.h>
#include <QtGui/qpa/qplatformintegration.h>
#include <algorithm>

namespace norvane::ui::test {
namespace {

// One event as the bridge receives it, with what the control said of itself at that moment.
struct Heard {
    QAccessible::Event type;
    const QObject* object;
    QString name;
    QString description;
    bool focused;
};

std::vector<Heard>* g_heard = nullptr;

void Listen(QAccessibleEvent* event) {
    if (g_heard == nullptr) {
        return;
    }
    Heard heard{event->type(), event->object(), {}, {}, false};
    QAccessibleInterface* iface = event->accessibleInterface();
    if (iface != nullptr && iface->isValid()) {
        heard.name = iface->text(QAccessible::Name);
        heard.description = iface->text(QAccessible::Description);
        heard.focused = iface->state().focused;
    }
    g_heard->push_back(heard);
}

QAccessibleInterface* Accessible(const QWidget* widget) {
    return QAccessible::queryAccessibleInterface(const_cast<QWidget*>(widget));
}

int FirstEmptyCell() {
    int cell = 0;
    while (Problems[0].givens[cell] != 0) {
        ++cell;
    }
    return cell;
}

// One timer event as the event loop delivers it, without waiting a second.
void Tick(QTimer* timer) {
    QTimerEvent event(timer->timerId());
    QCoreApplication::sendEvent(timer, &event);
}

} // namespace

class AccessibilityTest : public QObject {
    Q_OBJECT

    std::unique_ptr<ShownWindow> w;
    std::vector<Heard> heard;

    const FormState& State() const { return w->window->State(); }
    void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) const {
        w->Key(key, modifiers);
    }
    // The events of one type, about one control.
    std::vector<Heard> HeardOf(QAccessible::Event type, const QObject* object) const {
        std::vector<Heard> found;
        for (const Heard& h : heard) {
            if (h.type == type && h.object == object) {
                found.push_back(h);
            }
        }
        return found;
    }
    bool HeardAny(QAccessible::Event type) const {
        return std::any_of(heard.begin(), heard.end(),
                           [type](const Heard& h) { return h.type == type; });
    }
    void SetUpFromTheKeyboard() {
        Key(Qt::Key_Tab); // from Picture1(0) to 問題セット
        Key(Qt::Key_Space);
        QCOMPARE(State().Interval, 1000u);
    }

private slots:
    void initTestCase() {
        // What a bridge does when a reader starts listening (Qt's own accessibility tests do the
        // same): the offscreen platform has no bridge, so the handler takes its place.
        QAccessible::installUpdateHandler(Listen);
        QPlatformAccessibility* platform =
            QGuiApplicationPrivate::platformIntegration()->accessibility();
        QVERIFY(platform != nullptr);
        platform->setActive(true);
        QVERIFY(QAccessible::isActive());
    }

    void init() {
        w = std::make_unique<ShownWindow>();
        w->Activate();
        heard.clear();
        g_heard = &heard;
    }
    void cleanup() {
        g_heard = nullptr;
        w.reset();
    }

    // Every keyboard move of the focus reaches the bridge as a Focus event of the box that has it,
    // which reports itself focusable and focused, under the name of what it shows.
    void focusMovesAreFocusEvents_data() {
        QTest::addColumn<QString>("from");
        QTest::addColumn<int>("fromIndex");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("to");
        QTest::addColumn<int>("toIndex");
        QTest::addColumn<QString>("name");
        const QString cell = QStringLiteral("Picture1");
        const QString tile = QStringLiteral("Picture2");
        QTest::newRow("arrow on the board") << cell << 0 << int(Qt::Key_Right) << cell << 1
                                            << QStringLiteral("盤 1行目 2列目：空き");
        QTest::newRow("arrow down") << cell << 1 << int(Qt::Key_Down) << cell << 10
                                    << QStringLiteral("盤 2行目 2列目：空き");
        QTest::newRow("arrow on the palette")
            << tile << 3 << int(Qt::Key_Right) << tile << 4 << QStringLiteral("漢字の札 之");
        QTest::newRow("tab to an overlay")
            << cell << 5 << int(Qt::Key_Tab) << QStringLiteral("Picture3") << 5
            << QStringLiteral("答えの覆い 1行目 6列目");
        QTest::newRow("tab to a bank box")
            << QStringLiteral("Picture7") << 0 << int(Qt::Key_Tab) << QStringLiteral("Picture7")
            << 1 << QStringLiteral("問題1の漢字 而");
    }
    void focusMovesAreFocusEvents() {
        QFETCH(QString, from);
        QFETCH(int, fromIndex);
        QFETCH(int, key);
        QFETCH(QString, to);
        QFETCH(int, toIndex);
        QFETCH(QString, name);
        w->Box(qPrintable(from), fromIndex)->setFocus(Qt::OtherFocusReason);
        heard.clear();
        Key(key);
        PictureBox* target = w->Box(qPrintable(to), toIndex);
        QCOMPARE(QApplication::focusWidget(), target);
        const std::vector<Heard> focus = HeardOf(QAccessible::Focus, target);
        QCOMPARE(focus.size(), std::size_t(1));
        QVERIFY(focus.front().focused);
        QCOMPARE(focus.front().name, name);
        QVERIFY(Accessible(target)->state().focusable);
        QVERIFY(Accessible(target)->state().focused);
    }

    // A kanji placed by key renames the focused cell at once: NameChanged, with the new name.
    void placementRenamesTheFocusedCell() {
        SetUpFromTheKeyboard();
        const int cell = FirstEmptyCell();
        PictureBox* box = w->Box("Picture1", cell);
        box->setFocus(Qt::OtherFocusReason);
        const int tile = Problems[0].solution[cell] - 1;
        heard.clear();
        Key(Qt::Key_1 + tile);
        Key(Qt::Key_Return);
        const std::vector<Heard> renamed = HeardOf(QAccessible::NameChanged, box);
        QCOMPARE(renamed.size(), std::size_t(1));
        const QString expected = QStringLiteral("盤 %1行目 %2列目：%3")
                                     .arg(cell / 9 + 1)
                                     .arg(cell % 9 + 1)
                                     .arg(KanjiOf(State().Picture2[tile].picture));
        QCOMPARE(renamed.front().name, expected);
        QCOMPARE(Accessible(box)->text(QAccessible::Name), expected);
    }

    // The status message, the mistake count and the chosen kanji are news: the focused control's
    // description carries them with a DescriptionChanged event, which the reader speaks; Label3
    // itself is renamed. The control gets its own description back when the focus moves on.
    void newsReachesTheFocusedControl() {
        auto* command1 = w->Find("Command1");
        const QString ownDescription = Accessible(command1)->text(QAccessible::Description);
        SetUpFromTheKeyboard();
        std::vector<Heard> news = HeardOf(QAccessible::DescriptionChanged, command1);
        QCOMPARE(news.size(), std::size_t(1));
        QVERIFY2(news.front().description.contains(QStringLiteral("お手つきは１０回までです。")),
                 qPrintable(news.front().description));
        QCOMPARE(HeardOf(QAccessible::NameChanged, w->Find("Label3")).size(), std::size_t(1));

        Key(Qt::Key_Tab, Qt::ShiftModifier); // back to Picture1(0)
        QCOMPARE(Accessible(command1)->text(QAccessible::Description), ownDescription);

        const int cell = FirstEmptyCell();
        PictureBox* box = w->Box("Picture1", cell);
        box->setFocus(Qt::OtherFocusReason);
        heard.clear();
        const int wrong = Problems[0].solution[cell] % 9; // the next tile: never the right one
        Key(Qt::Key_1 + wrong);
        news = HeardOf(QAccessible::DescriptionChanged, box);
        QCOMPARE(news.size(), std::size_t(1));
        QCOMPARE(news.front().description,
                 QStringLiteral("選択した漢字：%1").arg(KanjiOf(State().Picture2[wrong].picture)));
        Key(Qt::Key_Return);
        news = HeardOf(QAccessible::DescriptionChanged, box);
        QCOMPARE(news.size(), std::size_t(2));
        QCOMPARE(news.back().description, QStringLiteral("お手つき1回"));
        QCOMPARE(w->beeper.beeps.size(), std::size_t(1));

        // Nothing is news when nothing of it changed: a right placement is heard as the cell's
        // new name only.
        heard.clear();
        Key(Qt::Key_1 + Problems[0].solution[cell] - 1);
        Key(Qt::Key_Return);
        QCOMPARE(HeardOf(QAccessible::DescriptionChanged, box).size(), std::size_t(1)); // the kanji
        QCOMPARE(HeardOf(QAccessible::NameChanged, box).size(), std::size_t(1));
    }

    // Completion and failure messages are news too.
    void endMessagesAreNews() {
        SetUpFromTheKeyboard();
        int given = 0;
        while (Problems[0].givens[given] == 0) {
            ++given;
        }
        PictureBox* box = w->Box("Picture1", given);
        box->setFocus(Qt::OtherFocusReason);
        heard.clear();
        for (int k = 0; k < 10; ++k) {
            Key(Qt::Key_Return);
        }
        const std::vector<Heard> news = HeardOf(QAccessible::DescriptionChanged, box);
        QCOMPARE(news.size(), std::size_t(10));
        QCOMPARE(news.back().description,
                 QStringLiteral("お手つき10回　お手つきを１０回したのでやり直しです。"));
    }

    // The running clock is shown, not announced: its ticks raise text events of Text3 only, no
    // news, no renamed control and no alert.
    void theClockIsNotAnnounced() {
        SetUpFromTheKeyboard();
        auto* timer = w->window->findChild<QTimer*>(QStringLiteral("Timer1"));
        heard.clear();
        for (int k = 0; k < 5; ++k) {
            Tick(timer);
        }
        QCOMPARE(w->Text("Text3"), QStringLiteral(" 0: 0: 5"));
        QVERIFY(!HeardAny(QAccessible::DescriptionChanged));
        QVERIFY(!HeardAny(QAccessible::NameChanged));
        QVERIFY(!HeardAny(QAccessible::Alert));
        for (const Heard& h : heard) {
            QCOMPARE(h.object, static_cast<const QObject*>(w->Find("Text3")));
        }
    }
};

} // namespace norvane::ui::test

QTEST_MAIN(norvane::ui::test::AccessibilityTest)
#include "accessibility_test.moc"
