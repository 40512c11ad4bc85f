// Playing from the keyboard: real key events through the window to the focused box, the focus
// moves, the routing shared with the mouse, and the focus ring as the player sees it.
#include "window_fixture.h"

#include <QApplication>
#include <QPainter>
#include <map>
#include <utility>

namespace norvane::ui::test {
namespace {

const QString SetUpMessage = QStringLiteral("お手つきは１０回までです。");
const QString FailureMessage = QStringLiteral("お手つきを１０回したのでやり直しです。");

int DigitKey(int tile) {
    return Qt::Key_1 + tile;
}

// How the platform delivers the repeats of a held key: bare presses or a release with a press of
// the same moment each (X11), with or without the repeat flag, or the flag on some only (X11 as
// Qt sees it: the flag comes when the press has already arrived as the release is handled).
enum class Repeats { Presses, FlaggedPresses, Pairs, FlaggedPairs, SomePairsFlagged };

// A key a row holds down: its code, the keypad's flag or none, and how its repeats come.
struct HeldKey {
    int code;
    Qt::KeyboardModifiers modifiers;
    Repeats repeats;
};

struct KeyRow {
    const char* name;
    int code;
    bool keypad;
};

// A row for each key in each repeat style, named "key, style".
void AddHeldKeys(std::initializer_list<KeyRow> keys) {
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("keypad");
    QTest::addColumn<int>("repeats");
    const std::pair<const char*, Repeats> styles[] = {
        {"presses", Repeats::Presses},
        {"flagged presses", Repeats::FlaggedPresses},
        {"release-press pairs", Repeats::Pairs},
        {"flagged pairs", Repeats::FlaggedPairs},
        {"pairs, some flagged", Repeats::SomePairsFlagged},
    };
    for (const KeyRow& key : keys) {
        for (const auto& [name, repeats] : styles) {
            QTest::addRow("%s, %s", key.name, name) << key.code << key.keypad << int(repeats);
        }
    }
}

// The key of the current row of AddHeldKeys.
HeldKey FetchHeldKey() {
    QFETCH(int, key);
    QFETCH(bool, keypad);
    QFETCH(int, repeats);
    return {key, keypad ? Qt::KeypadModifier : Qt::NoModifier, Repeats(repeats)};
}

const std::initializer_list<KeyRow> Activations = {
    {"Space", Qt::Key_Space, false},
    {"Return", Qt::Key_Return, false},
    {"keypad Enter", Qt::Key_Enter, true},
};

// Where a box's ring shows: the middle of the left edge of the interior of the box the player
// sees there, the box itself or the shown overlay that covers it.
QPoint RingPoint(const QWidget* window, const PictureBox* box) {
    for (const PictureBox* inner : box->findChildren<PictureBox*>(Qt::FindDirectChildrenOnly)) {
        if (inner->isVisible()) {
            box = inner;
        }
    }
    const QRect interior = box->Interior();
    return box->mapTo(window, QPoint(interior.left(), interior.center().y()));
}

} // namespace

class KeyboardTest : public QObject {
    Q_OBJECT

    std::unique_ptr<ShownWindow> w;

    const FormState& State() const { return w->window->State(); }
    std::vector<Beep>& Beeps() const { return w->beeper.beeps; }
    QWidget* Focus() const { return QApplication::focusWidget(); }
    void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) const {
        w->Key(key, modifiers);
    }
    // Puts the focus on a box the way a program does, without a ring; the keys then play.
    void FocusOn(const char* name, int index) const {
        w->Box(name, index)->setFocus(Qt::OtherFocusReason);
        QCOMPARE(Focus(), w->Box(name, index));
    }
    void SetUp() const {
        w->Click("Command1");
        QCOMPARE(State().Interval, 1000u);
    }
    // The first press of a held key, and its release.
    void Press(const HeldKey& held) const {
        w->KeyEvent(QEvent::KeyPress, held.code, held.modifiers);
    }
    void Release(const HeldKey& held) const {
        w->KeyEvent(QEvent::KeyRelease, held.code, held.modifiers);
    }
    // The repeats of a held key, delivered in its style.
    void Repeat(const HeldKey& held, int count) const {
        const Repeats style = held.repeats;
        for (int k = 0; k < count; ++k) {
            const bool flagged = style == Repeats::FlaggedPresses ||
                                 style == Repeats::FlaggedPairs ||
                                 (style == Repeats::SomePairsFlagged && k % 3 == 1);
            if (style == Repeats::Presses || style == Repeats::FlaggedPresses) {
                w->KeyEvent(QEvent::KeyPress, held.code, held.modifiers, flagged);
            } else {
                w->KeyEvent(QEvent::KeyRelease, held.code, held.modifiers, flagged);
                w->KeyEvent(QEvent::KeyPress, held.code, held.modifiers, flagged, true);
            }
        }
    }
    // A key held down: its press, its repeats and its release.
    void Hold(const HeldKey& held, int repeats) const {
        Press(held);
        Repeat(held, repeats);
        Release(held);
    }
    // After set-up, the focus on the first empty cell and a wrong kanji chosen: Space or Enter
    // there is a mistake. Returns the cell.
    int ReadyForAMistake() const {
        SetUp();
        const int empty = FirstEmptyCell();
        FocusOn("Picture1", empty);
        Key(DigitKey((SolutionTile(empty) + 1) % 9));
        return empty;
    }
    QColor PixelAt(QPoint p) const { return w->window->grab().toImage().pixelColor(p); }
    QColor Highlight() const { return w->window->palette().color(QPalette::Highlight); }

private slots:
    void init() {
        w = std::make_unique<ShownWindow>();
        w->Activate();
    }
    void cleanup() { w.reset(); }

    // Problem 1 from start to completion with the keyboard only: Tab to the set-up button, Space,
    // Shift+Tab back to the first cell, then along the rows in a snake, a digit and Enter (or
    // Space, or the keypad) on every empty cell.
    void wholeGameFromTheKeyboard() {
        QCOMPARE(Focus(), w->Box("Picture1", 0));
        Key(Qt::Key_Tab);
        QCOMPARE(Focus(), w->Find("Command1"));
        Key(Qt::Key_Space);
        QCOMPARE(w->Caption("Label3"), SetUpMessage);
        QVERIFY(!w->Box("Picture3", 0)->isVisible());
        Key(Qt::Key_Tab, Qt::ShiftModifier);
        QCOMPARE(Focus(), w->Box("Picture1", 0));

        int placed = 0;
        for (int row = 0; row < 9; ++row) {
            for (int step = 0; step < 9; ++step) {
                const int column = row % 2 == 0 ? step : 8 - step;
                const int cell = row * 9 + column;
                QCOMPARE(Focus(), w->Box("Picture1", cell));
                if (!IsGiven(cell)) {
                    const bool keypad = placed % 3 == 2;
                    Key(DigitKey(SolutionTile(cell)), keypad ? Qt::KeypadModifier : Qt::NoModifier);
                    const int activate[] = {Qt::Key_Return, Qt::Key_Space, Qt::Key_Enter};
                    Key(activate[placed % 3], keypad ? Qt::KeypadModifier : Qt::NoModifier);
                    QVERIFY(State().Picture1[cell] == State().Picture2[SolutionTile(cell)]);
                    ++placed;
                }
                if (step < 8) {
                    Key(row % 2 == 0 ? Qt::Key_Right : Qt::Key_Left);
                } else if (row < 8) {
                    Key(Qt::Key_Down);
                }
            }
        }
        QVERIFY(placed > 0);
        QVERIFY(w->Caption("Label3").startsWith(QStringLiteral("正解です。時間は")));
        QCOMPARE(State().MistakeCount, 0);
        QCOMPARE(Beeps(), std::vector<Beep>{Beep::Completion});
        QCOMPARE(Focus(), w->Box("Picture1", 80));
    }

    // Arrows move between neighbouring cells (from an overlay too, to the cell next to it) and
    // along the palette, and stop at the edges; they run no operation.
    void arrowsMoveTheFocus_data() {
        QTest::addColumn<QString>("from");
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("to");
        QTest::addColumn<int>("toIndex");
        const QString cell = QStringLiteral("Picture1");
        const QString overlay = QStringLiteral("Picture3");
        const QString tile = QStringLiteral("Picture2");
        QTest::newRow("cell right") << cell << 40 << int(Qt::Key_Right) << cell << 41;
        QTest::newRow("cell left") << cell << 40 << int(Qt::Key_Left) << cell << 39;
        QTest::newRow("cell up") << cell << 40 << int(Qt::Key_Up) << cell << 31;
        QTest::newRow("cell down") << cell << 40 << int(Qt::Key_Down) << cell << 49;
        QTest::newRow("left edge") << cell << 9 << int(Qt::Key_Left) << cell << 9;
        QTest::newRow("right edge") << cell << 17 << int(Qt::Key_Right) << cell << 17;
        QTest::newRow("top edge") << cell << 4 << int(Qt::Key_Up) << cell << 4;
        QTest::newRow("bottom edge") << cell << 76 << int(Qt::Key_Down) << cell << 76;
        QTest::newRow("overlay right") << overlay << 40 << int(Qt::Key_Right) << cell << 41;
        QTest::newRow("overlay up") << overlay << 0 << int(Qt::Key_Up) << overlay << 0;
        QTest::newRow("palette right") << tile << 0 << int(Qt::Key_Right) << tile << 1;
        QTest::newRow("palette to display") << tile << 8 << int(Qt::Key_Right) << tile << 9;
        QTest::newRow("display left") << tile << 9 << int(Qt::Key_Left) << tile << 8;
        QTest::newRow("palette left edge") << tile << 0 << int(Qt::Key_Left) << tile << 0;
        QTest::newRow("palette right edge") << tile << 9 << int(Qt::Key_Right) << tile << 9;
        QTest::newRow("palette up") << tile << 3 << int(Qt::Key_Up) << tile << 3;
    }
    void arrowsMoveTheFocus() {
        QFETCH(QString, from);
        QFETCH(int, index);
        QFETCH(int, key);
        QFETCH(QString, to);
        QFETCH(int, toIndex);
        FocusOn(qPrintable(from), index); // before set-up: the overlays are shown
        const FormState before = State();
        Key(key);
        QCOMPARE(Focus(), w->Box(qPrintable(to), toIndex));
        QVERIFY(State() == before);
        QVERIFY(Beeps().empty());
    }

    // A digit presses and clicks its palette tile wherever the keys play, and the focus stays.
    void digitsChooseTheTile_data() {
        QTest::addColumn<QString>("on");
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("keypad");
        QTest::addColumn<int>("tile");
        const QString cell = QStringLiteral("Picture1");
        QTest::newRow("1 on a cell") << cell << 10 << int(Qt::Key_1) << false << 0;
        QTest::newRow("9 on a cell") << cell << 10 << int(Qt::Key_9) << false << 8;
        QTest::newRow("keypad 5 on a cell") << cell << 10 << int(Qt::Key_5) << true << 4;
        QTest::newRow("3 on an overlay")
            << QStringLiteral("Picture3") << 10 << int(Qt::Key_3) << false << 2;
        QTest::newRow("7 on a tile")
            << QStringLiteral("Picture2") << 2 << int(Qt::Key_7) << false << 6;
        QTest::newRow("2 on the display")
            << QStringLiteral("Picture2") << 9 << int(Qt::Key_2) << false << 1;
    }
    void digitsChooseTheTile() {
        QFETCH(QString, on);
        QFETCH(int, index);
        QFETCH(int, key);
        QFETCH(bool, keypad);
        QFETCH(int, tile);
        FocusOn(qPrintable(on), index);
        Key(key, keypad ? Qt::KeypadModifier : Qt::NoModifier);
        QCOMPARE(State().SelectedIndex, tile);
        QVERIFY(State().Picture2[SelectionTile] == State().Picture2[tile]);
        QCOMPARE(Focus(), w->Box(qPrintable(on), index));
        QVERIFY(Beeps().empty());
    }

    // Space and Enter on a palette element press and click it, like the mouse.
    void activationOnATileSelectsIt_data() {
        QTest::addColumn<int>("key");
        QTest::newRow("space") << int(Qt::Key_Space);
        QTest::newRow("return") << int(Qt::Key_Return);
        QTest::newRow("enter") << int(Qt::Key_Enter);
    }
    void activationOnATileSelectsIt() {
        QFETCH(int, key);
        FocusOn("Picture2", 5);
        Key(key);
        QCOMPARE(State().SelectedIndex, 5);
        QVERIFY(State().Picture2[SelectionTile] == State().Picture2[5]);
    }

    // A wrong kanji, a filled cell or no kanji chosen yet: a mistake by key as by mouse, one for
    // each tap of the key. Also where every event of the taps carries one timestamp (a platform
    // that stamps none, or synthetic input): a release at its press's moment is a tap, and the
    // press after it no repeat.
    void mistakesByKey_data() {
        QTest::addColumn<int>("cell");
        QTest::addColumn<int>("tile"); // -1: no tile chosen
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("taps"); // more than one: all at one moment
        const int empty = FirstEmptyCell();
        const int given = FirstGivenCell();
        const int wrong = (SolutionTile(empty) + 1) % 9;
        QTest::newRow("wrong kanji, Enter") << empty << wrong << int(Qt::Key_Return) << 1;
        QTest::newRow("wrong kanji, Space") << empty << wrong << int(Qt::Key_Space) << 1;
        QTest::newRow("given cell, its own kanji")
            << given << SolutionTile(given) << int(Qt::Key_Return) << 1;
        QTest::newRow("nothing chosen") << empty << -1 << int(Qt::Key_Return) << 1;
        QTest::newRow("wrong kanji, Enter twice at one moment")
            << empty << wrong << int(Qt::Key_Return) << 2;
        QTest::newRow("given cell, Space three times at one moment")
            << given << SolutionTile(given) << int(Qt::Key_Space) << 3;
    }
    void mistakesByKey() {
        QFETCH(int, cell);
        QFETCH(int, tile);
        QFETCH(int, key);
        QFETCH(int, taps);
        SetUp();
        const BoxState was = State().Picture1[cell];
        FocusOn("Picture1", cell);
        if (tile >= 0) {
            Key(DigitKey(tile));
        }
        const bool oneMoment = taps > 1;
        for (int k = 0; k < taps; ++k) {
            w->KeyEvent(QEvent::KeyPress, key, Qt::NoModifier, false, oneMoment && k > 0);
            w->KeyEvent(QEvent::KeyRelease, key, Qt::NoModifier, false, oneMoment);
        }
        QCOMPARE(Beeps(), std::vector<Beep>(std::size_t(taps), Beep::Mistake));
        QCOMPARE(w->Text("Text2"), QString::number(taps));
        QVERIFY(State().Picture1[cell] == was);
    }

    // A held Space or Enter on a cell is one click, however the platform sends its repeats: one
    // mistake, not one per repeat. The next press after the release is a click again.
    void heldActivationClicksOnce_data() { AddHeldKeys(Activations); }
    void heldActivationClicksOnce() {
        const HeldKey held = FetchHeldKey();
        ReadyForAMistake();
        Hold(held, 12);
        QCOMPARE(State().MistakeCount, 1);
        QCOMPARE(Beeps(), std::vector<Beep>{Beep::Mistake});
        Hold(held, 3);
        QCOMPARE(State().MistakeCount, 2);
    }

    // A digit tapped while Space or Enter is held and repeating chooses its tile, and the held key
    // stays held through the rest of its repeats: still one mistake. A key's release leaves every
    // other key as it was.
    void heldActivationOutlastsATappedDigit_data() { AddHeldKeys(Activations); }
    void heldActivationOutlastsATappedDigit() {
        const HeldKey held = FetchHeldKey();
        const int alsoWrong = (SolutionTile(ReadyForAMistake()) + 2) % 9;
        Press(held);
        QCOMPARE(State().MistakeCount, 1);
        Repeat(held, 4);
        Key(DigitKey(alsoWrong));
        QCOMPARE(State().SelectedIndex, alsoWrong);
        Repeat(held, 4);
        Release(held);
        QCOMPARE(State().MistakeCount, 1);
        QCOMPARE(Beeps(), std::vector<Beep>{Beep::Mistake});
    }

    // A held digit chooses its tile once: a tile the player clicks while the digit is still held
    // stays chosen through the digit's repeats. After the release the digit chooses again.
    void heldDigitChoosesOnce_data() {
        AddHeldKeys({{"3", Qt::Key_3, false}, {"keypad 7", Qt::Key_7, true}});
    }
    void heldDigitChoosesOnce() {
        const HeldKey held = FetchHeldKey();
        const int tile = held.code - Qt::Key_1;
        const int clicked = (tile + 4) % 9;
        SetUp();
        FocusOn("Picture1", FirstEmptyCell());
        Press(held);
        QCOMPARE(State().SelectedIndex, tile);
        w->Click("Picture2", clicked); // the key's repeats now go to that tile
        QCOMPARE(State().SelectedIndex, clicked);
        Repeat(held, 6);
        Release(held);
        QCOMPARE(State().SelectedIndex, clicked);
        QVERIFY(State().Picture2[SelectionTile] == State().Picture2[clicked]);
        Key(held.code, held.modifiers);
        QCOMPARE(State().SelectedIndex, tile);
        QVERIFY(Beeps().empty());
    }

    // A held arrow keeps moving the focus, one cell per repeat, however the repeats come; at the
    // board's edge it stops.
    void heldArrowMovesOn_data() {
        AddHeldKeys({{"Right", Qt::Key_Right, false}, {"keypad Down", Qt::Key_Down, true}});
    }
    void heldArrowMovesOn() {
        const HeldKey held = FetchHeldKey();
        const int step = held.code == Qt::Key_Right ? 1 : 9;
        FocusOn("Picture1", 0);
        Hold(held, 4);
        QCOMPARE(Focus(), w->Box("Picture1", 5 * step));
        Hold(held, 12);
        QCOMPARE(Focus(), w->Box("Picture1", 8 * step));
    }

    // A key released after the focus left the board: for a text box, or for another window, where
    // the release goes. The next press of the key is a click.
    void releaseElsewhereForgetsTheKey_data() {
        QTest::addColumn<bool>("otherWindow");
        QTest::newRow("text box") << false;
        QTest::newRow("other window") << true;
    }
    void releaseElsewhereForgetsTheKey() {
        QFETCH(bool, otherWindow);
        const int empty = ReadyForAMistake();
        w->KeyEvent(QEvent::KeyPress, Qt::Key_Space);
        QCOMPARE(State().MistakeCount, 1);
        if (otherWindow) {
            QWidget other;
            other.show();
            other.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&other));
            QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::SynchronousDelivery>(
                other.windowHandle(), QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier,
                QStringLiteral(" "));
            w->Activate();
        } else {
            w->Find("Text1")->setFocus(Qt::OtherFocusReason);
            w->KeyEvent(QEvent::KeyRelease, Qt::Key_Space);
        }
        FocusOn("Picture1", empty);
        Key(Qt::Key_Space);
        QCOMPARE(State().MistakeCount, 2);
    }

    // Ten presses of Enter, one after the other, end the attempt.
    void tenMistakesByKey() {
        SetUp();
        FocusOn("Picture1", FirstGivenCell());
        for (int k = 0; k < 10; ++k) {
            Key(Qt::Key_Return);
        }
        QCOMPARE(State().MistakeCount, 10);
        QCOMPARE(w->Caption("Label3"), FailureMessage);
        QCOMPARE(State().Interval, 0u);
    }

    // While the answer is shown the overlays take Enter and Space, on the cell and on the overlay
    // alike: nothing happens. Digits still choose a tile: the palette is not covered.
    void keysIgnoredWhileTheAnswerIsShown_data() {
        QTest::addColumn<QString>("on");
        QTest::addColumn<int>("key");
        for (const char* on : {"Picture1", "Picture3"}) {
            QTest::addRow("%s, Enter", on) << QString::fromLatin1(on) << int(Qt::Key_Return);
            QTest::addRow("%s, Space", on) << QString::fromLatin1(on) << int(Qt::Key_Space);
        }
    }
    void keysIgnoredWhileTheAnswerIsShown() {
        QFETCH(QString, on);
        QFETCH(int, key);
        SetUp();
        w->Click("Command2");
        QVERIFY(w->Box("Picture3", 30)->isVisible());
        FocusOn(qPrintable(on), 30);
        Key(DigitKey(SolutionTile(30)));
        QCOMPARE(State().SelectedIndex, SolutionTile(30));
        const FormState before = State();
        Key(key);
        QVERIFY(State() == before);
        QVERIFY(Beeps().empty());
    }

    // The text boxes keep their own keys: digits, arrows and Space edit Text1 and play nothing.
    void keysInTheTextBoxStillType() {
        auto* text1 = w->Find<QLineEdit>("Text1");
        text1->setFocus(Qt::TabFocusReason);
        QCOMPARE(Focus(), text1);
        const FormState before = State();
        Key(Qt::Key_End);
        Key(Qt::Key_Backspace);
        Key(Qt::Key_2);
        Key(Qt::Key_3);
        Key(Qt::Key_Left);
        Key(Qt::Key_4);
        Key(Qt::Key_Up);
        Key(Qt::Key_Return);
        QCOMPARE(text1->text(), QStringLiteral("243"));
        QCOMPARE(State().Text1, std::string("243"));
        QCOMPARE(State().SelectedIndex, before.SelectedIndex);
        QVERIFY(State().Picture2[SelectionTile] == before.Picture2[SelectionTile]);
        QCOMPARE(Focus(), text1);
        QVERIFY(Beeps().empty());
    }

    // The clock's ticks leave a box the player is editing alone: the caret, the selection and
    // the undo history stay, so a 3 typed after the 1 of "12" makes "132".
    void typingWhileTheClockRuns() {
        SetUp();
        auto* text1 = w->Find<QLineEdit>("Text1");
        const auto tick = [&] {
            const QString time = w->Text("Text3");
            QTRY_VERIFY_WITH_TIMEOUT(w->Text("Text3") != time, 3000);
        };
        text1->setFocus(Qt::TabFocusReason);
        Key(Qt::Key_End);
        Key(Qt::Key_2);
        Key(Qt::Key_Left);
        tick();
        QCOMPARE(text1->cursorPosition(), 1);
        Key(Qt::Key_3);
        QCOMPARE(text1->text(), QStringLiteral("132"));
        QCOMPARE(State().Text1, std::string("132"));
        Key(Qt::Key_Right, Qt::ShiftModifier);
        tick();
        QCOMPARE(text1->selectedText(), QStringLiteral("2"));
        QVERIFY(text1->isUndoAvailable());
        Key(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(text1->text(), QStringLiteral("12"));
        QCOMPARE(Focus(), text1);
    }

    // The ring comes with the keyboard and goes with the mouse: after a click no box shows it,
    // after an arrow the new box does, a click takes it away and any key brings it back.
    void ringAfterAKeyNotAfterAClick() {
        PictureBox* tile2 = w->Box("Picture2", 2);
        PictureBox* tile3 = w->Box("Picture2", 3);
        w->Click(tile2);
        QCOMPARE(Focus(), tile2);
        QVERIFY(!tile2->ShowsFocusRing());
        QVERIFY(PixelAt(RingPoint(w->window.get(), tile2)) != Highlight());
        Key(Qt::Key_Right);
        QCOMPARE(Focus(), tile3);
        QVERIFY(tile3->ShowsFocusRing());
        QCOMPARE(PixelAt(RingPoint(w->window.get(), tile3)), Highlight());
        QVERIFY(PixelAt(RingPoint(w->window.get(), tile2)) != Highlight());
        w->Click(tile3);
        QVERIFY(!tile3->ShowsFocusRing());
        QVERIFY(PixelAt(RingPoint(w->window.get(), tile3)) != Highlight());
        Key(Qt::Key_4);
        QVERIFY(tile3->ShowsFocusRing());
        QCOMPARE(PixelAt(RingPoint(w->window.get(), tile3)), Highlight());
    }

    // The ring on the boxes it must show on: a grey empty cell, a white kanji picture, the
    // lavender selection display, a bar, a bank box, and a cell under its shown overlay. Two
    // pixels of the highlight colour inside the frame, then one of black on these light boxes,
    // then the box as it was; the frame itself is unchanged.
    void ringIsDrawnInsideTheBox_data() {
        QTest::addColumn<bool>("setUp");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("index");
        const int empty = FirstEmptyCell();
        const int given = FirstGivenCell();
        QTest::newRow("grey empty cell") << true << QStringLiteral("Picture1") << empty;
        QTest::newRow("kanji cell") << true << QStringLiteral("Picture1") << given;
        QTest::newRow("kanji tile") << true << QStringLiteral("Picture2") << 4;
        QTest::newRow("selection display") << true << QStringLiteral("Picture2") << 9;
        QTest::newRow("vertical bar") << true << QStringLiteral("Picture5") << 0;
        QTest::newRow("bank box") << true << QStringLiteral("Picture7") << 3;
        QTest::newRow("cell under its overlay") << false << QStringLiteral("Picture1") << 20;
    }
    void ringIsDrawnInsideTheBox() {
        QFETCH(bool, setUp);
        QFETCH(QString, name);
        QFETCH(int, index);
        if (setUp) {
            SetUp();
        }
        PictureBox* box = w->Box(qPrintable(name), index);
        const QPoint at = RingPoint(w->window.get(), box);
        box->setFocus(Qt::OtherFocusReason); // focus without the keyboard: no ring
        const QImage plain = w->window->grab().toImage();
        const QRect geometry = box->geometry();
        box->clearFocus();
        box->setFocus(Qt::TabFocusReason);
        QVERIFY(box->ShowsFocusRing());
        const QImage ringed = w->window->grab().toImage();
        QCOMPARE(box->geometry(), geometry);
        const QPoint right(1, 0);
        QCOMPARE(ringed.pixelColor(at - right), plain.pixelColor(at - right)); // the frame
        QCOMPARE(ringed.pixelColor(at), Highlight());
        QCOMPARE(ringed.pixelColor(at + right), Highlight());
        QCOMPARE(ringed.pixelColor(at + 2 * right), QColor(Qt::black));
        QCOMPARE(ringed.pixelColor(at + 3 * right), plain.pixelColor(at + 3 * right));
    }

    // One whole Tab cycle after set-up: every picture box it stops on shows the ring where the
    // player sees it, and nothing moves or changes size.
    void everyTabStopShowsTheRing() {
        SetUp();
        std::map<const QWidget*, QRect> geometry;
        for (const QWidget* widget : w->window->findChildren<QWidget*>()) {
            geometry[widget] = widget->geometry();
        }
        QWidget* start = Focus();
        int stops = 0;
        int boxes = 0;
        do {
            Key(Qt::Key_Tab);
            ++stops;
            if (auto* box = qobject_cast<PictureBox*>(Focus())) {
                ++boxes;
                QVERIFY2(box->ShowsFocusRing(), qPrintable(box->objectName()));
                QVERIFY2(PixelAt(RingPoint(w->window.get(), box)) == Highlight(),
                         qPrintable(box->objectName()));
            }
        } while (Focus() != start && stops < 1000);
        QCOMPARE(stops, 126);
        QCOMPARE(boxes, 119); // all but the three text boxes and the four buttons
        for (const auto& [widget, rect] : geometry) {
            QCOMPARE(widget->geometry(), rect);
        }
    }

    // The ring has the same logical size at any device pixel ratio: at 2 its bands are twice as
    // many device pixels wide.
    void ringAtDevicePixelRatioTwo() {
        PictureBox* box = w->Box("Picture2", 9);
        box->setFocus(Qt::TabFocusReason);
        QImage image(box->size() * 2, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(2);
        box->render(&image);
        const int y = image.height() / 2;
        const auto rgb = [&](int x) { return image.pixel(x, y); };
        QCOMPARE(rgb(1), box->palette().color(QPalette::Shadow).rgb()); // frame
        for (int x = 2; x < 6; ++x) {
            QCOMPARE(rgb(x), Highlight().rgb());
        }
        QCOMPARE(rgb(6), qRgb(0, 0, 0));
        QCOMPARE(rgb(7), qRgb(0, 0, 0));
        QCOMPARE(rgb(8), box->Background().rgb());
    }
};

} // namespace norvane::ui::test

QTEST_MAIN(norvane::ui::test::KeyboardTest)
#include "keyboard_test.moc"
