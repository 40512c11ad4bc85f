// The real window under a long session and under closing at any moment. Every operation the
// window runs is followed by the shared invariant check; memory is measured after 1,000 and after
// 10,000 timer events; and the game, closed mid-game as the player would close it, must end its
// process with status 0 (under the sanitizers that includes a clean leak check at exit).
#include "invariants.h"
#include "window_fixture.h"

#include <QApplication>
#include <QCloseEvent>
#include <QProcess>
#include <QSpontaneKeyEvent>
#include <QTimer>
#include <QTimerEvent>
#include <cstddef>
#include <cstring>
#include <fstream>
#include <string>

#if defined(__SANITIZE_ADDRESS__)
#define NORVANE_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define NORVANE_ASAN 1
#endif
#endif
#ifdef NORVANE_ASAN
// From the sanitizer runtime (GCC ships no header that declares it).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif

namespace norvane::ui::test {
namespace {

using check::Op;

// Runs the invariant check after every operation the window runs. It listens to the same signals
// as the window and is connected after it, so each check sees the state the operation left.
class Watcher : public QObject {
public:
    explicit Watcher(const ShownWindow& w) : m_window(w) {
        // The window ran OpenWindow when it was built, and nothing since.
        Check(Op::OpenWindow);
        for (int i = 0; i < CellCount; ++i) {
            connect(w.Box("Picture1", i), &PictureBox::Clicked, this,
                    [this](int cell) { Check(Op::ClickCell, cell); });
        }
        for (int t = 0; t <= SelectionTile; ++t) {
            connect(w.Box("Picture2", t), &PictureBox::Pressed, this,
                    [this](int tile) { Check(Op::PressTile, tile); });
            connect(w.Box("Picture2", t), &PictureBox::Clicked, this,
                    [this](int tile) { Check(Op::ClickTile, tile); });
        }
        const std::pair<const char*, Op> buttons[] = {{"Command1", Op::SetUpProblem},
                                                      {"Command2", Op::ToggleAnswer},
                                                      {"Command3", Op::StepUp},
                                                      {"Command4", Op::StepDown}};
        for (const auto& [name, op] : buttons) {
            connect(w.Find<QPushButton>(name), &QPushButton::clicked, this,
                    [this, op = op] { Check(op); });
        }
        connect(w.Find<QTimer>("Timer1"), &QTimer::timeout, this, [this] { Check(Op::Tick); });
        for (int box = 1; box <= 3; ++box) {
            const std::string name = "Text" + std::to_string(box);
            connect(w.Find<QLineEdit>(name.c_str()), &QLineEdit::textEdited, this,
                    [this, box] { Check(Op::Typing, box); });
        }
    }

    const std::string& Failures() const { return m_failures; }
    long long Operations() const { return m_operations; }

private:
    void Check(Op op, int arg = -1) {
        Beeps beeps;
        for (; m_heard < m_window.beeper.beeps.size() && beeps.count < beeps.items.size();
             ++m_heard) {
            beeps.Add(m_window.beeper.beeps[m_heard]);
        }
        ++m_operations;
        if (m_failures.size() < 4096) { // the first few say what went wrong
            m_failures += m_invariants.After(m_window.window->State(), op, arg, beeps);
        }
    }

    const ShownWindow& m_window;
    check::Invariants m_invariants;
    std::string m_failures;
    std::size_t m_heard = 0;
    long long m_operations = 0;
};

void Type(const ShownWindow& w, const char* box, const QString& text) {
    auto* edit = w.Find<QLineEdit>(box);
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, text);
}

// Set-up, a game of problem 1 with mistakes, a peek at the answer, a press released elsewhere,
// completion, a click on the full board and the answer shown and hidden again.
// Returns the mistakes made before completion.
int PlayScriptedGame(const ShownWindow& w) {
    Type(w, "Text1", QStringLiteral("abc"));
    w.Click("Command1"); // no problem number: the attempt restarts on the empty board
    Type(w, "Text1", QStringLiteral("1"));
    w.Click("Command1");
    int mistakes = 0;
    for (int cell = 0; cell < CellCount; ++cell) {
        if (IsGiven(cell)) {
            continue;
        }
        if (cell % 17 == 2 && mistakes < 5) {
            w.Click("Picture2", (SolutionTile(cell) + 1) % 9);
            w.Click("Picture1", cell);
            ++mistakes;
        }
        if (cell == 40) {
            w.Click("Command2");
            w.Click("Picture1", cell); // lands on the answer
            w.Click("Command2");
            w.PressAt(w.CentreOf(w.Find("Picture2", 0))); // released elsewhere
            w.ReleaseAt(w.CentreOf(w.Find("Label10")));
        }
        w.Click("Picture2", SolutionTile(cell));
        w.Click("Picture1", cell);
    }
    w.Click("Picture1", 0); // full board: a mistake and the completion again
    w.Click("Command2");
    w.Click("Command2");
    w.Click("Command3");
    w.Click("Command4");
    return mistakes;
}

struct Memory {
    long long residentKiB = 0;
    long long heapBytes = 0; // allocated and not freed
};

Memory Measure() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    Memory m;
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmRSS:", 0) == 0) {
            m.residentKiB = std::stoll(line.substr(6));
        }
    }
#ifdef NORVANE_ASAN
    // The sanitizer's own count: freed memory it still holds in quarantine does not show here.
    m.heapBytes = static_cast<long long>(__sanitizer_get_current_allocated_bytes());
#else
    const struct mallinfo2 info = mallinfo2();
    m.heapBytes = static_cast<long long>(info.uordblks + info.hblkhd);
#endif
    return m;
}

// Closes the window the way the window system does when the player clicks its close button.
void CloseLikeThePlayer(QWidget& window) {
    QCloseEvent event;
    QSpontaneKeyEvent::setSpontaneous(&event);
    QCoreApplication::sendEvent(window.windowHandle(), &event);
}

constexpr const char* CloseFlag = "--close-at";

// The child process: the window built and run as the game's main() runs it, with a player who
// plays up to `moment` and then closes the window. Returns what main() would return; 3 when the
// moment was not reached.
int PlayAndClose(int argc, char* argv[]) {
    QApplication app(argc, argv);
    DesktopBeeper beeper;
    MainWindow window(beeper, TheAccess(), Fonts().designFace);
    window.show();
    const QString moment = QString::fromLocal8Bit(argv[2]);
    bool reached = false;

    QTimer::singleShot(0, &window, [&] {
        if (!QTest::qWaitForWindowExposed(&window)) {
            return;
        }
        const auto click = [&](const char* name, int index = NoIndex) {
            QWidget* widget = window.findChild<QWidget*>(ControlName(name, index));
            QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {},
                              widget->mapTo(&window, widget->rect().center()));
        };
        auto* timer = window.findChild<QTimer*>(QStringLiteral("Timer1"));
        if (moment != QLatin1String("opened")) {
            click("Command1");
            for (int k = 0; k < 3; ++k) {
                DeliverTick(timer);
            }
            click("Picture2", SolutionTile(2));
            click("Picture1", 2);
            click("Picture1", 0); // a mistake
        }
        if (moment == QLatin1String("answer-shown")) {
            click("Command2");
        } else if (moment == QLatin1String("failed")) {
            for (int k = 0; k < 9; ++k) {
                click("Picture1", 0);
            }
        } else if (moment == QLatin1String("beep-pending")) {
            for (int cell = 0; cell < CellCount; ++cell) {
                if (!IsGiven(cell) && cell != 2) {
                    click("Picture2", SolutionTile(cell));
                    click("Picture1", cell);
                }
            }
            click("Picture1", 0); // a mistake and the completion: the second beep waits
        }
        const bool running = timer->isActive();
        const bool shouldRun =
            moment == QLatin1String("clock-running") || moment == QLatin1String("answer-shown");
        reached = running == shouldRun;
        CloseLikeThePlayer(window);
    });
    const int status = QApplication::exec();
    return reached ? status : 3;
}

} // namespace

class RobustnessTest : public QObject {
    Q_OBJECT

private slots:
    void longSessionKeepsTheInvariantsAndItsMemory() {
        ShownWindow w;
        Watcher watcher(w);
        auto* timer = w.Find<QTimer>("Timer1");

        const int mistakes = PlayScriptedGame(w);
        QVERIFY2(watcher.Failures().empty(), watcher.Failures().c_str());
        QVERIFY(w.Caption("Label3").startsWith(QStringLiteral("正解です。時間は")));
        // The mistakes, the completion, then a mistake and a completion on the full board.
        QCOMPARE(w.beeper.beeps.size(), std::size_t(mistakes + 3));

        // Ten thousand timer events with play between them; the window repaints the clock each
        // time, as it does on screen.
        w.Click("Command1");
        Memory after1000;
        for (int n = 1; n <= 10'000; ++n) {
            QVERIFY2(DeliverTick(timer), "the clock stopped");
            QCoreApplication::processEvents();
            if (n % 500 == 0) {
                w.Click("Command2");
                w.Click("Command2");
                w.Click("Picture2", n / 500 % 9);
                Type(w, "Text2", QString::number(n));
            }
            if (n % 2500 == 0) {
                w.Click("Command1"); // a new attempt: a fresh layout
            }
            if (n == 1000) {
                after1000 = Measure();
            }
        }
        const Memory after10000 = Measure();
        QVERIFY2(watcher.Failures().empty(), watcher.Failures().c_str());
        QVERIFY(watcher.Operations() > 10'000);

        const long long heapGrowth = after10000.heapBytes - after1000.heapBytes;
        qInfo("after 1,000 timer events: resident %lld KiB, heap in use %lld bytes",
              after1000.residentKiB, after1000.heapBytes);
        qInfo("after 10,000 timer events: resident %lld KiB, heap in use %lld bytes",
              after10000.residentKiB, after10000.heapBytes);
        // A leak of only 64 bytes per timer event would add 576,000 bytes of heap.
        QVERIFY2(heapGrowth < 256 * 1024, qPrintable(QString::number(heapGrowth)));
#ifndef NORVANE_ASAN
        // Under AddressSanitizer freed memory sits in quarantine and resident size follows it, not
        // the program; the heap count above still holds there.
        const long long residentGrowth = after10000.residentKiB - after1000.residentKiB;
        QVERIFY2(residentGrowth < 4 * 1024, qPrintable(QString::number(residentGrowth)));
#endif
    }

    // Closing the window ends the game with status 0 whatever is going on: checked in a child
    // process that runs the window as the game's main() does, so the exit itself (and, in the
    // sanitizer build, the leak check that runs at exit) is part of the test.
    void closingAtAnyMomentExitsWithZero_data() {
        QTest::addColumn<QString>("moment");
        for (const char* moment :
             {"opened", "clock-running", "answer-shown", "failed", "beep-pending"}) {
            QTest::newRow(moment) << QString::fromLatin1(moment);
        }
    }
    void closingAtAnyMomentExitsWithZero() {
        QFETCH(QString, moment);
        QProcess game;
        game.setProcessChannelMode(QProcess::MergedChannels);
        game.start(QCoreApplication::applicationFilePath(),
                   {QString::fromLatin1(CloseFlag), moment});
        QVERIFY(game.waitForFinished(60'000));
        const QByteArray output = game.readAll();
        QVERIFY2(game.exitStatus() == QProcess::NormalExit, output.constData());
        QVERIFY2(game.exitCode() == 0, output.constData());
    }
};

} // namespace norvane::ui::test

int main(int argc, char* argv[]) {
    if (argc == 3 && std::strcmp(argv[1], norvane::ui::test::CloseFlag) == 0) {
        return norvane::ui::test::PlayAndClose(argc, argv);
    }
    QApplication app(argc, argv);
    norvane::ui::test::RobustnessTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "robustness_test.moc"
