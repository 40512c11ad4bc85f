// What a screen reader hears: the events the window sends through QAccessible, recorded by an
// update handler in place of the platform's bridge (on Linux, AT-SPI), while keys play the game.
// What the real reader speaks of them is tested by tests/reader/orca_test.sh.
#include "news_channel.h"
#include "norvane/problems.h"
#include "norvane/rules.h"
#include "reader_names.h"
#include "window_fixture.h"

#include <QAccessible>
#include <QApplication>
#include <QMap>
#include <QRegularExpression>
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
    QString news; // an announcement's message, or the name of a notification that is shown
};

std::vector<Heard>* g_heard = nullptr;

void Listen(QAccessibleEvent* event) {
    if (g_heard == nullptr) {
        return;
    }
    Heard heard{event->type(), event->object(), {}, {}, false, {}};
    QAccessibleInterface* iface = event->accessibleInterface();
    if (iface != nullptr && iface->isValid()) {
        heard.name = iface->text(QAccessible::Name);
        heard.description = iface->text(QAccessible::Description);
        heard.focused = iface->state().focused;
        // A notification's news is the text of the label inside it, which is what a reader puts
        // on the braille line.
        if (event->type() == QAccessible::ObjectShow &&
            iface->role() == QAccessible::Notification && iface->childCount() == 1 &&
            iface->child(0)->role() == QAccessible::StaticText) {
            heard.news = iface->child(0)->text(QAccessible::Name);
        }
    }
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    if (event->type() == QAccessible::Announcement) {
        heard.news = static_cast<QAccessibleAnnouncementEvent*>(event)->message();
    }
#endif
    g_heard->push_back(heard);
}

QAccessibleInterface* Accessible(const QWidget* widget) {
    return QAccessible::queryAccessibleInterface(const_cast<QWidget*>(widget));
}

// Every text the accessibility tree below `iface` holds: names, descriptions and values.
void CollectTexts(QAccessibleInterface* iface, QStringList& texts) {
    for (const QAccessible::Text t :
         {QAccessible::Name, QAccessible::Description, QAccessible::Value}) {
        texts << iface->text(t);
    }
    for (int k = 0; k < iface->childCount(); ++k) {
        CollectTexts(iface->child(k), texts);
    }
}

// A braille line as a display shows it whatever its text table: every table has the digits, the
// Latin letters, the space and the other ASCII signs, but one without kana and kanji shows each
// other character (full-width forms included) as the same cell. And each run of equal cells
// counts as one: a longer word alone is no difference a reader can go by.
QString AsAnyTableShows(const QString& line) {
    QString cells;
    for (const QChar c : line) {
        const QChar cell = c.unicode() < 0x80 ? c : QChar(u'X');
        if (cells.isEmpty() || cells.back() != cell) {
            cells += cell;
        }
    }
    return cells;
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
    // The news heard since the last clear, in order.
    QStringList News() const {
        QStringList news;
        for (const Heard& h : heard) {
            if (!h.news.isEmpty()) {
                news << h.news;
            }
        }
        return news;
    }
    // The answer overlays that raised an event since the last clear, by name.
    QStringList OverlaysHeard() const {
        QStringList overlays;
        for (const Heard& h : heard) {
            const QString name = h.object != nullptr ? h.object->objectName() : QString();
            if (name.startsWith(QStringLiteral("Picture3(")) && !overlays.contains(name)) {
                overlays << name;
            }
        }
        return overlays;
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
        // same): the offscreen platform has no bridge, so the recorder takes its place (init).
        QPlatformAccessibility* platform =
            QGuiApplicationPrivate::platformIntegration()->accessibility();
        QVERIFY(platform != nullptr);
        platform->setActive(true);
        QVERIFY(QAccessible::isActive());
    }

    void init() {
        w = std::make_unique<ShownWindow>();
        w->Activate();
        // Installed after the window is made, as a reader may start listening at any time.
        QAccessible::installUpdateHandler(Listen);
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
            << tile << 3 << int(Qt::Key_Right) << tile << 4 << QStringLiteral("漢字の札 5番の之");
        QTest::newRow("tab to an overlay")
            << cell << 5 << int(Qt::Key_Tab) << QStringLiteral("Picture3") << 5
            << QStringLiteral("1行目 6列目の答えの覆い");
        QTest::newRow("tab to a bank box")
            << QStringLiteral("Picture7") << 0 << int(Qt::Key_Tab) << QStringLiteral("Picture7")
            << 1 << QStringLiteral("問題1の漢字 2番の而");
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
    // Where a reader does not show a new name by itself, the cell then asks it to, before any news
    // is shown over the braille line.
    void placementRenamesTheFocusedCell() {
        SetUpFromTheKeyboard();
        const int cell = FirstEmptyCell();
        PictureBox* box = w->Box("Picture1", cell);
        box->setFocus(Qt::OtherFocusReason);
        const int tile = SolutionTile(cell);
        heard.clear();
        Key(Qt::Key_1 + tile);
        Key(Qt::Key_Return);
        const std::vector<Heard> renamed = HeardOf(QAccessible::NameChanged, box);
        QCOMPARE(renamed.size(), std::size_t(1));
        const QString expected = QStringLiteral("盤 %1行目 %2列目：%3")
                                     .arg(CellRow(cell) + 1)
                                     .arg(CellColumn(cell) + 1)
                                     .arg(KanjiName(State().Picture2[tile].picture));
        QCOMPARE(renamed.front().name, expected);
        QCOMPARE(Accessible(box)->text(QAccessible::Name), expected);
        const auto at = [this](QAccessible::Event type, const QObject* object) {
            return std::find_if(heard.begin(), heard.end(), [&](const Heard& h) {
                return h.type == type && (object == nullptr || h.object == object);
            });
        };
        const auto shown = at(QAccessible::TextSelectionChanged, box);
        if (NewsChannel::RenamesHeard) {
            QVERIFY(shown == heard.end());
        } else {
            QVERIFY(shown != heard.end());
            QCOMPARE(shown->name, expected);
            QVERIFY(at(QAccessible::NameChanged, box) < shown);
            const auto news =
                std::find_if(shown, heard.end(), [](const Heard& h) { return !h.news.isEmpty(); });
            QVERIFY(news != heard.end());
        }
    }

    // Each change a sighted player sees away from the focus is news, heard once, with the focus
    // where it was. `keys` are pressed on `focus` after a set-up (when `setUp`). The 81 answer
    // overlays that a set-up hides, and the answer button shows and hides, raise no event: a
    // reader would speak each of them, or be flooded and drop the news.
    void eachChangeIsNewsOnce_data() {
        QTest::addColumn<bool>("setUp");
        QTest::addColumn<QString>("focus");
        QTest::addColumn<int>("index");
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<QStringList>("news");
        const QString cell = QStringLiteral("Picture1");
        const auto u = [](const char* text) { return QString::fromUtf8(text); };
        QTest::newRow("set-up") << false << u("Command1") << NoIndex << QList<int>{Qt::Key_Space}
                                << QStringList{u("お手つきは１０回までです。")};
        QTest::newRow("set-up again")
            << true << u("Command1") << NoIndex << QList<int>{Qt::Key_Space}
            << QStringList{u("お手つきは１０回までです。")};
        QTest::newRow("step up") << false << u("Command3") << NoIndex << QList<int>{Qt::Key_Space}
                                 << QStringList{u("問題番号 2")};
        QTest::newRow("step down at the first problem")
            << false << u("Command4") << NoIndex << QList<int>{Qt::Key_Space}
            << QStringList{u("問題番号 1")};
        // Where the reader hears the focused control's new name, that says it.
        const QStringList answerNews =
            NewsChannel::RenamesHeard ? QStringList()
                                      : QStringList{u("解答を表示しました"), u("解答を隠しました")};
        const QStringList placementNews =
            NewsChannel::RenamesHeard
                ? QStringList{u("選択した漢字：8番の説")}
                : QStringList{u("選択した漢字：8番の説"), u("1行目 3列目に8番の説を置きました")};
        QTest::newRow("answer shown and hidden")
            << true << u("Command2") << NoIndex << QList<int>{Qt::Key_Space, Qt::Key_Space}
            << answerNews;
        // Cell 2 is empty; its answer is 説 (tile 7). Cell 0 holds a given kanji.
        QTest::newRow("a kanji chosen, then the same again")
            << true << cell << 2 << QList<int>{Qt::Key_3, Qt::Key_3}
            << QStringList{u("選択した漢字：3番の時")};
        QTest::newRow("placement")
            << true << cell << 2 << QList<int>{Qt::Key_8, Qt::Key_Return} << placementNews;
        QTest::newRow("mistakes") << true << cell << 0 << QList<int>{Qt::Key_Return, Qt::Key_Return}
                                  << QStringList{u("お手つき1回"), u("お手つき2回")};
        QTest::newRow("nothing to click before the set-up")
            << false << cell << 2 << QList<int>{Qt::Key_Return} << QStringList{};
    }
    void eachChangeIsNewsOnce() {
        QFETCH(bool, setUp);
        QFETCH(QString, focus);
        QFETCH(int, index);
        QFETCH(QList<int>, keys);
        QFETCH(QStringList, news);
        if (setUp) {
            SetUpFromTheKeyboard();
        }
        QWidget* target = w->Find(qPrintable(focus), index);
        target->setFocus(Qt::OtherFocusReason);
        heard.clear();
        for (const int key : keys) {
            Key(key);
        }
        QCOMPARE(News(), news);
        QCOMPARE(OverlaysHeard(), QStringList());
        QCOMPARE(QApplication::focusWidget(), target);
    }

    // Where a reader hears the focused control's new name (from Qt 6.8 on), the news leaves out
    // what that name says; elsewhere it keeps it. Decided from the state change and the focused
    // control, on every version: a kanji placed on cell 2 (empty; its answer is 説), the answer
    // shown from its button, another kanji chosen.
    void newsLeavesOutWhatTheFocusedNameSays_data() {
        QTest::addColumn<QString>("what");
        QTest::addColumn<QString>("focus");
        QTest::addColumn<int>("index");
        QTest::addColumn<bool>("renamesHeard");
        QTest::addColumn<bool>("told");
        const QString place = QStringLiteral("place");
        const QString answer = QStringLiteral("answer");
        const QString choose = QStringLiteral("choose");
        const QString cell = QStringLiteral("Picture1");
        const QString button = QStringLiteral("Command2");
        const QString tile = QStringLiteral("Picture2");
        QTest::newRow("placement, the cell's name heard") << place << cell << 2 << true << false;
        QTest::newRow("placement, names not heard") << place << cell << 2 << false << true;
        QTest::newRow("placement, another cell focused") << place << cell << 3 << true << true;
        QTest::newRow("answer, the button's name heard")
            << answer << button << NoIndex << true << false;
        QTest::newRow("answer, names not heard") << answer << button << NoIndex << false << true;
        QTest::newRow("answer, a cell focused") << answer << cell << 2 << true << true;
        QTest::newRow("answer, another button focused")
            << answer << QStringLiteral("Command1") << NoIndex << true << true;
        QTest::newRow("choice, the selection display's name heard")
            << choose << tile << SelectionTile << true << false;
        QTest::newRow("choice, names not heard")
            << choose << tile << SelectionTile << false << true;
        QTest::newRow("choice, a tile focused") << choose << tile << 0 << true << true;
    }
    void newsLeavesOutWhatTheFocusedNameSays() {
        QFETCH(QString, what);
        QFETCH(QString, focus);
        QFETCH(int, index);
        QFETCH(bool, renamesHeard);
        QFETCH(bool, told);
        FormState before = MakeFormState();
        OpenWindow(before);
        Apply(before, Event::SetUp());
        const int cell = 2;
        Apply(before, Event::PressTile(SolutionTile(cell)));
        Apply(before, Event::ClickTile(SolutionTile(cell)));
        FormState now = before;
        const int other = (SolutionTile(cell) + 1) % TileCount;
        if (what == QStringLiteral("choose")) {
            Apply(now, Event::PressTile(other));
        }
        const Operation ran =
            Apply(now, what == QStringLiteral("place")    ? Event::ClickCell(cell)
                       : what == QStringLiteral("answer") ? Event::Answer()
                                                          : Event::ClickTile(other))
                .ran;
        const ControlDesign& focused = Form1Design.controls[static_cast<std::size_t>(
            FindRow(Form1Design, focus.toStdString(), index))];
        using ui::News;
        const News expected = what == QStringLiteral("place")    ? News{News::Kind::Placement, cell}
                              : what == QStringLiteral("answer") ? News{News::Kind::Answer}
                                                                 : News{News::Kind::Selection};
        const std::vector<News> news = NewsOf(ran, before, now, &focused, renamesHeard);
        QCOMPARE(std::find(news.begin(), news.end(), expected) != news.end(), told);
        QCOMPARE(news.size(), std::size_t(told ? 1 : 0));
    }

    // The attempt's end is news: the tenth mistake with its message, and the completion message
    // with the time.
    void endMessagesAreNews() {
        SetUpFromTheKeyboard();
        w->Box("Picture1", 0)->setFocus(Qt::OtherFocusReason); // a given cell
        heard.clear();
        for (int k = 0; k < 10; ++k) {
            Key(Qt::Key_Return);
        }
        QCOMPARE(News().size(), qsizetype(10));
        QCOMPARE(News().back(),
                 QStringLiteral("お手つき10回　お手つきを１０回したのでやり直しです。"));

        SetUpFromTheKeyboard();
        for (int cell = 0; cell < CellCount; ++cell) {
            if (!IsGiven(cell)) {
                w->Box("Picture1", cell)->setFocus(Qt::OtherFocusReason);
                Key(Qt::Key_1 + SolutionTile(cell));
                heard.clear();
                Key(Qt::Key_Return);
            }
        }
        QCOMPARE(News().size(), qsizetype(1));
        QVERIFY2(News().front().endsWith(QStringLiteral("正解です。時間は 0: 0: 0でした。")),
                 qPrintable(News().front()));
    }

    // While the answer overlays are hidden, nothing in the accessibility tree names the kanji of
    // an empty cell's answer; shown, the overlays name it, and the answer button says so.
    void theAnswerStaysSecret() {
        SetUpFromTheKeyboard();
        // The cell's place, then after any words its answer's kanji.
        const auto answerOf = [](int cell) {
            return QRegularExpression(QStringLiteral("%1行目 %2列目[^ ]*：%3")
                                          .arg(CellRow(cell) + 1)
                                          .arg(CellColumn(cell) + 1)
                                          .arg(KanjiName(Bank1Picture(SolutionTile(cell)))));
        };
        QStringList texts;
        CollectTexts(Accessible(w->window.get()), texts);
        QVERIFY(texts.size() > 400);
        for (int cell = 0; cell < CellCount; ++cell) {
            if (!IsGiven(cell)) {
                for (const QString& text : texts) {
                    QVERIFY2(!answerOf(cell).match(text).hasMatch(), qPrintable(text));
                }
            }
        }
        QCOMPARE(Accessible(w->Find("Command2"))->text(QAccessible::Name),
                 QStringLiteral("解答を見る（表示 OFF）"));

        w->Find("Command2")->setFocus(Qt::OtherFocusReason);
        Key(Qt::Key_Space);
        const QString overlay = Accessible(w->Box("Picture3", 2))->text(QAccessible::Name);
        QVERIFY2(answerOf(2).match(overlay).hasMatch(), qPrintable(overlay));
        QCOMPARE(Accessible(w->Find("Command2"))->text(QAccessible::Name),
                 QStringLiteral("解答を見る（表示 ON）"));
    }

    // No two controls the player can reach by keys read alike on a braille display, with any text
    // table: not two controls, nor one control in two states, through a game's states (the
    // window as it opens with the answer shown over a blank board, set up, a mistake and a
    // placement made, the answer shown). A reader shows a control's name on the line, followed
    // for a text box by what it holds.
    void reachableControlsReadApartInBraille() {
        QMap<QString, QString> lines; // a line as any table shows it, and the line
        QStringList alike;
        const auto look = [&] {
            for (QWidget* control : w->window->findChildren<QWidget*>()) {
                if (!control->isVisible() || (control->focusPolicy() & Qt::TabFocus) == 0) {
                    continue;
                }
                QAccessibleInterface* iface = Accessible(control);
                QString line = iface->text(QAccessible::Name);
                if (iface->role() == QAccessible::EditableText) {
                    line += u' ' + iface->text(QAccessible::Value);
                }
                const QString shown = AsAnyTableShows(line);
                if (lines.value(shown, line) != line) {
                    alike << lines.value(shown) + u'/' + line;
                }
                lines.insert(shown, line);
            }
        };
        look();
        SetUpFromTheKeyboard();
        look();
        w->Box("Picture1", 2)->setFocus(Qt::OtherFocusReason); // empty; its answer is 説 (8)
        for (const int key : {Qt::Key_3, Qt::Key_Return, Qt::Key_8, Qt::Key_Return}) {
            Key(key);
        }
        QCOMPARE(w->Text("Text2"), QStringLiteral("1"));
        look();
        w->Find("Command2")->setFocus(Qt::OtherFocusReason);
        Key(Qt::Key_Space);
        look();
        QVERIFY2(alike.isEmpty(), qPrintable(alike.join(u'\n')));
        QVERIFY(lines.size() > 200);
    }

    // The hint of a cell (and of a palette tile) is described until the player leaves the first
    // one: then it is gone from every cell, and readers are told so.
    void hintsAreHeardOnce() {
        PictureBox* first = w->Box("Picture1", 0);
        PictureBox* second = w->Box("Picture1", 1);
        const QString hint = QStringLiteral("選択した漢字をこのマスに置きます");
        QCOMPARE(Accessible(first)->text(QAccessible::Description), hint);
        QCOMPARE(Accessible(second)->text(QAccessible::Description), hint);
        first->setFocus(Qt::OtherFocusReason);
        heard.clear();
        Key(Qt::Key_Right);
        QCOMPARE(HeardOf(QAccessible::Focus, second).size(), std::size_t(1));
        QCOMPARE(HeardOf(QAccessible::Focus, second).front().description, QString());
        QCOMPARE(Accessible(first)->text(QAccessible::Description), QString());
        QCOMPARE(HeardOf(QAccessible::DescriptionChanged, w->Box("Picture1", 80)).size(),
                 std::size_t(1));
        QCOMPARE(Accessible(w->Box("Picture2", 0))->text(QAccessible::Description),
                 QStringLiteral("この漢字を選択します"));
    }

    // The running clock is shown, not read out: with the focus on its box, its ticks raise no
    // event and no news. What the player types there is still heard.
    void theClockIsNotAnnounced() {
        SetUpFromTheKeyboard();
        auto* timer = w->window->findChild<QTimer*>(QStringLiteral("Timer1"));
        QWidget* clock = w->Find("Text3");
        clock->setFocus(Qt::OtherFocusReason);
        heard.clear();
        for (int k = 0; k < 5; ++k) {
            QVERIFY(DeliverTick(timer));
        }
        QCOMPARE(w->Text("Text3"), QStringLiteral(" 0: 0: 5"));
        QCOMPARE(Accessible(clock)->text(QAccessible::Value), QStringLiteral(" 0: 0: 5"));
        QVERIFY(heard.empty());
        Key(Qt::Key_End);
        Key(Qt::Key_A);
        QVERIFY(!HeardOf(QAccessible::TextUpdated, clock).empty() ||
                !HeardOf(QAccessible::TextInserted, clock).empty());
    }
};

} // namespace norvane::ui::test

QTEST_MAIN(norvane::ui::test::AccessibilityTest)
#include "accessibility_test.moc"
