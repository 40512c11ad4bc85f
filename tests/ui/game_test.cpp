// Games played on the window with real mouse events: the routing of clicks and presses, the
// beeps, the texts and the clock as the player meets them.
#include "norvane/problems.h"
#include "session.h"
#include "window_fixture.h"

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QSignalBlocker>
#include <QTimer>
#include <set>

namespace norvane::ui::test {
namespace {

const QString SetUpMessage = QStringLiteral("お手つきは１０回までです。");
const QString FailureMessage = QStringLiteral("お手つきを１０回したのでやり直しです。");

} // namespace

class GameTest : public QObject {
    Q_OBJECT

    std::unique_ptr<ShownWindow> w;

    QTimer* Timer() const { return w->window->findChild<QTimer*>(QStringLiteral("Timer1")); }
    const FormState& State() const { return w->window->State(); }
    std::vector<Beep>& Beeps() const { return w->beeper.beeps; }

    void Select(int tile) const { w->Click("Picture2", tile); }
    void Place(int tile, int cell) const {
        Select(tile);
        w->Click("Picture1", cell);
    }

private slots:
    void init() { w = std::make_unique<ShownWindow>(); }
    void cleanup() { w.reset(); }

    void startUp() {
        QCOMPARE(w->Text("Text1"), QStringLiteral("1"));
        QCOMPARE(w->Text("Text2"), QString());
        QCOMPARE(w->Text("Text3"), QStringLiteral("-1:-1:-1"));
        QCOMPARE(w->Caption("Label3"), QString());
        QVERIFY(!Timer()->isActive());
        for (int i = 0; i < 81; ++i) {
            QVERIFY(w->Box("Picture3", i)->isVisible());
        }
    }

    // Before any set-up the overlays cover the board: had a click reached a cell, the rules would
    // have counted a mistake (no cell is empty yet) and beeped.
    void overlaysTakeEveryClick_data() {
        QTest::addColumn<Qt::MouseButton>("button");
        QTest::addColumn<bool>("doubleClick");
        QTest::newRow("left") << Qt::LeftButton << false;
        QTest::newRow("right") << Qt::RightButton << false;
        QTest::newRow("middle") << Qt::MiddleButton << false;
        QTest::newRow("double") << Qt::LeftButton << true;
    }
    void overlaysTakeEveryClick() {
        QFETCH(Qt::MouseButton, button);
        QFETCH(bool, doubleClick);
        const FormState before = State();
        for (int cell : {0, 40, 80}) {
            const QPoint p = w->CentreOf(w->Find("Picture1", cell));
            if (doubleClick) {
                QTest::mouseDClick(w->window->windowHandle(), button, {}, p);
            } else {
                w->ClickAt(p, button);
            }
        }
        QVERIFY(State() == before);
        QVERIFY(Beeps().empty());
    }

    // A picture box's one-pixel frame is its border, not part of its picture: a press or click
    // there raises nothing, whatever lies beneath and whatever the game's phase. Just inside the
    // frame, the box takes the click as usual. Cell 10 shows its top and left frame lines (over
    // cells 1 and 9), palette tile 3 its left one (over tile 2) and its top one.
    void framesRaiseNothing_data() {
        QTest::addColumn<QString>("phase");
        QTest::addColumn<QString>("box");
        QTest::addColumn<int>("index");
        QTest::addColumn<QPoint>("at"); // in the box's own coordinates
        QTest::addColumn<bool>("raises");
        for (const char* phase : {"before set-up", "answer shown", "playing"}) {
            const bool playing = QByteArray(phase) == "playing";
            const auto row = [&](const char* what, const char* box, int index, QPoint at,
                                 bool raises) {
                QTest::addRow("%s: %s", phase, what)
                    << QString::fromLatin1(phase) << QString::fromLatin1(box) << index << at
                    << raises;
            };
            row("cell's top frame", "Picture1", 10, {20, 0}, false);
            row("cell's left frame", "Picture1", 10, {0, 20}, false);
            row("cell's corner", "Picture1", 10, {0, 0}, false);
            row("cell's interior", "Picture1", 10, {1, 1}, playing);
            row("tile's top frame", "Picture2", 3, {20, 0}, false);
            row("tile's left frame", "Picture2", 3, {0, 20}, false);
            row("selection display's left frame", "Picture2", 9, {0, 20}, false);
            row("tile's interior", "Picture2", 3, {1, 1}, true);
        }
    }
    void framesRaiseNothing() {
        QFETCH(QString, phase);
        QFETCH(QString, box);
        QFETCH(int, index);
        QFETCH(QPoint, at);
        QFETCH(bool, raises);
        if (phase != QLatin1String("before set-up")) {
            w->Click("Command1");
        }
        if (phase == QLatin1String("answer shown")) {
            w->Click("Command2");
        }
        const FormState before = State();
        const QPoint point = w->Find(qPrintable(box), index)->mapTo(w->window.get(), at);
        if (at.x() == 0 || at.y() == 0) {
            // What the player sees there is the box's frame (beneath shows an overlay, a
            // neighbouring cell or tile).
            QCOMPARE(w->window->childAt(point)->objectName(), ControlName(qPrintable(box), index));
        }
        w->ClickAt(point);
        QCOMPARE(!(State() == before), raises);
        if (!raises) {
            QVERIFY(Beeps().empty());
        }
    }

    void answerShownTakesBoardClicks() {
        w->Click("Command1");
        w->Click("Command2");
        for (int i = 0; i < 81; ++i) {
            QVERIFY(w->Box("Picture3", i)->isVisible());
        }
        const FormState before = State();
        w->Click("Picture1", 2);
        QVERIFY(State() == before);
        QVERIFY(Beeps().empty());
        w->Click("Command2");
        QVERIFY(!w->Box("Picture3", 2)->isVisible());
        w->Click("Picture1", 2); // the selection display matches no tile yet: a mistake
        QCOMPARE(Beeps().size(), std::size_t{1});
    }

    void scriptedGame() {
        w->Click("Command1");
        QCOMPARE(w->Text("Text2"), QStringLiteral("0"));
        QCOMPARE(w->Text("Text3"), QStringLiteral(" 0: 0: 0"));
        QCOMPARE(w->Caption("Label3"), SetUpMessage);
        QVERIFY(!w->Box("Picture3", 0)->isVisible());
        QCOMPARE(w->Box("Picture1", 0)->PictureName(), Bank1Picture(4)); // a given: 之

        // Cell 2 is empty and takes tile 7 (説).
        QCOMPARE(SolutionTile(2), 7);
        Place(3, 2);
        QCOMPARE(Beeps(), std::vector<Beep>{Beep::Mistake});
        QCOMPARE(w->Text("Text2"), QStringLiteral("1"));
        QCOMPARE(w->Box("Picture1", 2)->PictureName(), Picture::Empty);

        Place(7, 2);
        QCOMPARE(Beeps().size(), std::size_t{1});
        QCOMPARE(w->Box("Picture1", 2)->PictureName(), Bank1Picture(7));
        QCOMPARE(w->Box("Picture2", 9)->PictureName(), Bank1Picture(7));
        QCOMPARE(w->Text("Text2"), QStringLiteral("1"));

        Place(4, 0); // a given cell with its own kanji is still a mistake
        QCOMPARE(Beeps().size(), std::size_t{2});
        QCOMPARE(w->Text("Text2"), QStringLiteral("2"));

        for (int cell = 0; cell < 81; ++cell) {
            if (!IsGiven(cell) && cell != 2) {
                Place(SolutionTile(cell), cell);
            }
        }
        QCOMPARE(Beeps(), (std::vector<Beep>{Beep::Mistake, Beep::Mistake, Beep::Completion}));
        const QString done = w->Caption("Label3");
        QVERIFY2(done.startsWith(QStringLiteral("正解です。時間は")), qPrintable(done));
        QVERIFY(done.endsWith(QStringLiteral("でした。")));
        QCOMPARE(w->Text("Text3"), QString());
        QVERIFY(!Timer()->isActive());

        // A click on the full board: a mistake, then the completion again.
        w->Click("Picture1", 40);
        QCOMPARE(Beeps().size(), std::size_t{5});
        QCOMPARE(Beeps()[3], Beep::Mistake);
        QCOMPARE(Beeps()[4], Beep::Completion);
        QCOMPARE(w->Text("Text2"), QStringLiteral("3"));
    }

    void tenMistakesEndTheAttempt() {
        w->Click("Command1");
        for (int k = 0; k < 10; ++k) {
            w->Click("Picture1", 0);
        }
        QCOMPARE(Beeps().size(), std::size_t{10});
        QCOMPARE(w->Text("Text2"), QStringLiteral("10"));
        QCOMPARE(w->Caption("Label3"), FailureMessage);
        QCOMPARE(w->Text("Text3"), QString());
        QVERIFY(!Timer()->isActive());

        Place(SolutionTile(2), 2); // nothing is placed any more, and nothing beeps
        QCOMPARE(Beeps().size(), std::size_t{10});
        QCOMPARE(w->Box("Picture1", 2)->PictureName(), Picture::Empty);
        QCOMPARE(w->Text("Text3"), QString::fromStdString(State().TimeText));
    }

    // A press gives MouseDown at once; the Click needs the release over the same tile.
    void pressReleasedElsewhere_data() {
        QTest::addColumn<QString>("releaseOver");
        QTest::newRow("another tile") << QStringLiteral("Picture2(5)");
        QTest::newRow("a label") << QStringLiteral("Label10");
        QTest::newRow("a board cell") << QStringLiteral("Picture1(40)");
    }
    void pressReleasedElsewhere() {
        QFETCH(QString, releaseOver);
        w->Click("Command1");
        w->PressAt(w->CentreOf(w->Find("Picture2", 3)));
        QCOMPARE(State().SelectedIndex, std::int16_t{3});
        w->ReleaseAt(w->CentreOf(w->window->findChild<QWidget*>(releaseOver)));
        QCOMPARE(State().SelectedIndex, std::int16_t{3});
        QCOMPARE(State().Picture2[9].colour, SelectionDisplayColor);
        QCOMPARE(w->Box("Picture2", 9)->PictureName(), Picture::Empty);
        QVERIFY(Beeps().empty());
    }

    // The column a tile shares with its right neighbour shows the neighbour: releasing there is
    // releasing over the neighbour.
    void releaseOnTheSharedColumnIsNotAClick() {
        QWidget* tile = w->Find("Picture2", 3);
        w->PressAt(w->CentreOf(tile));
        w->ReleaseAt(tile->mapTo(w->window.get(), QPoint(tile->width() - 1, 20)));
        QCOMPARE(State().Picture2[9].colour, SelectionDisplayColor);
    }

    void otherButtonsPressButDoNotClick() {
        w->ClickAt(w->CentreOf(w->Find("Picture2", 6)), Qt::RightButton);
        QCOMPARE(State().SelectedIndex, std::int16_t{6});
        QCOMPARE(State().Picture2[9].colour, SelectionDisplayColor);
    }

    void clockFollowsTheInterval() {
        QVERIFY(!Timer()->isActive()); // OpenWindow has set 0
        w->Click("Command1");
        QVERIFY(Timer()->isActive());
        QCOMPARE(Timer()->interval(), 1000);
        QTRY_COMPARE_WITH_TIMEOUT(w->Text("Text3"), QStringLiteral(" 0: 0: 1"), 3000);
        QCOMPARE(State().ElapsedSeconds, std::int16_t{1});
        for (int k = 0; k < 10; ++k) {
            w->Click("Picture1", 0);
        }
        QVERIFY(!Timer()->isActive());
    }

    // The clock runs on while the player clicks faster than it ticks: no click restarts its
    // second.
    void clockRunsThroughQuickClicks_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("index");
        QTest::newRow("palette tile") << QStringLiteral("Picture2") << 3;
        QTest::newRow("board cell") << QStringLiteral("Picture1") << 0;
        QTest::newRow("step up") << QStringLiteral("Command3") << int(NoIndex);
        QTest::newRow("answer") << QStringLiteral("Command2") << int(NoIndex);
    }
    void clockRunsThroughQuickClicks() {
        QFETCH(QString, name);
        QFETCH(int, index);
        w->Click("Command1");
        QElapsedTimer waited;
        waited.start();
        int clicks = 0;
        while (State().ElapsedSeconds < 3 && waited.elapsed() < 10000) {
            w->Click(qPrintable(name), index);
            ++clicks;
            QTest::qWait(400);
        }
        QCOMPARE(w->Text("Text3"), QStringLiteral(" 0: 0: 3"));
        QVERIFY(clicks >= 5);
    }

    void typingChangesOnlyTheText() {
        auto* text1 = w->Find<QLineEdit>("Text1");
        text1->setFocus();
        text1->selectAll();
        QTest::keyClicks(text1, QStringLiteral("2"));
        QCOMPARE(State().Text1, std::string("2"));
        QCOMPARE(w->Text("Text2"), QString());
        QCOMPARE(w->Text("Text3"), QStringLiteral("-1:-1:-1"));
        QVERIFY(Beeps().empty());

        w->Click("Command1");
        QCOMPARE(w->Box("Picture2", 0)->PictureName(), Bank2Picture(0));
        QCOMPARE(w->Box("Picture1", 0)->PictureName(), Bank2Picture(7)); // 爲, the first given of 2

        w->Click("Command3");
        QCOMPARE(w->Text("Text1"), QStringLiteral("3"));
        w->Click("Command4");
        w->Click("Command4");
        w->Click("Command4");
        QCOMPARE(w->Text("Text1"), QStringLiteral("1"));
    }

    // A change repaints the boxes it touches and leaves the rest of the board alone.
    void onlyChangedBoxesRepaint() {
        w->Click("Command1");
        QTest::qWait(100);
        PaintCounter counter(w->window->findChildren<PictureBox*>());

        w->Click("Picture2", SolutionTile(2));
        QTest::qWait(100);
        QVERIFY(counter.painted.count(QStringLiteral("Picture2(9)")) == 1);
        for (const QString& name : counter.painted) {
            QVERIFY2(!name.startsWith(QLatin1String("Picture1")) &&
                         !name.startsWith(QLatin1String("Picture3")),
                     qPrintable(name));
        }

        counter.painted.clear();
        w->Click("Picture1", 2);
        QTest::qWait(100);
        QWidget* placed = w->Find("Picture1", 2);
        QVERIFY(counter.painted.count(placed->objectName()) == 1);
        for (const QString& name : counter.painted) {
            const QWidget* box = w->window->findChild<QWidget*>(name);
            QVERIFY2(box->geometry().intersects(placed->geometry()), qPrintable(name));
        }
    }

    // Random play on the window against the same events played straight into the rules: the
    // window must route every click, press and keystroke to the operation the rules expect.
    void randomPlayMatchesTheRules_data() {
        QTest::addColumn<quint32>("seed");
        for (quint32 seed : {1u, 2u, 3u}) {
            QTest::newRow(qPrintable(QString::number(seed))) << seed;
        }
    }
    void randomPlayMatchesTheRules() {
        QFETCH(quint32, seed);
        QRandomGenerator random(seed);
        check::Session model;
        const QSignalBlocker noTicks(Timer()); // the model cannot follow the wall clock
        using Kind = check::Action::Kind;
        const char* const texts[] = {"1", "2", "3", "", "x", "100"};

        for (int step = 0; step < 250; ++step) {
            check::Action e{Kind::SetUp};
            const int roll = random.bounded(100);
            if (roll < 30) {
                e = {Kind::Tile, random.bounded(10), {}};
                w->Click("Picture2", e.index);
            } else if (roll < 70) {
                e = {Kind::Cell, random.bounded(81), {}};
                w->Click("Picture1", e.index);
            } else if (roll < 76) {
                e = {Kind::TileAway, random.bounded(10), {}};
                w->PressAt(w->CentreOf(w->Find("Picture2", e.index)));
                w->ReleaseAt(w->CentreOf(w->Find("Label10")));
            } else if (roll < 84) {
                e = {Kind::SetUp, 0, {}};
                w->Click("Command1");
            } else if (roll < 88) {
                e = {Kind::Answer, 0, {}};
                w->Click("Command2");
            } else if (roll < 92) {
                e = {roll % 2 ? Kind::Up : Kind::Down, 0, {}};
                w->Click(roll % 2 ? "Command3" : "Command4");
            } else {
                const int box = 1 + random.bounded(3);
                e = {Kind::Type, box, texts[random.bounded(6)]};
                auto* edit = w->Find<QLineEdit>(qPrintable(QStringLiteral("Text%1").arg(box)));
                edit->setFocus();
                edit->selectAll();
                QTest::keyClick(edit, Qt::Key_Backspace);
                QTest::keyClicks(edit, QString::fromStdString(e.text));
            }
            const std::string broken = model.Play(e);
            QVERIFY2(broken.empty(), broken.c_str());
            QVERIFY2(State() == model.State(), qPrintable(QStringLiteral("step %1").arg(step)));
            const QString notShown = w->ControlNotShowingTheState();
            QVERIFY2(notShown.isEmpty(), qPrintable(notShown));
            QCOMPARE(static_cast<long long>(Beeps().size()), model.BeepCount());
        }
    }
};

} // namespace norvane::ui::test

QTEST_MAIN(norvane::ui::test::GameTest)
#include "game_test.moc"
