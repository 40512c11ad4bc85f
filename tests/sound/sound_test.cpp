// The beep against a real sound server. Each test starts its own PulseAudio daemon (its own
// folders, a null sink, no auto-spawn), plays the real window offscreen with the real
// DesktopBeeper through real mouse events, and listens to the null sink's monitor with parec.
// The daemon is stopped, killed and restarted by its process id only, as a desktop's server is
// suspended or restarted under a running game. Each case runs once per libcanberra backend: its
// PulseAudio backend, and its ALSA backend reaching the same server through ALSA's PulseAudio
// plugin.
#include "beeper.h"
#include "window_fixture.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QSpontaneKeyEvent>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/prctl.h>
#include <unistd.h>
#include <vector>

namespace norvane::ui::test {
namespace {

constexpr const char* SinkName = "norvane_test";
constexpr int SampleRate = 16000;              // recorded mono, 16-bit
constexpr int FrameSamples = SampleRate / 100; // 10 ms

// The folder every test shares: the daemon's runtime folder and socket, and the home folder the
// game and the daemon both see. Made in main() before anything reads the environment.
QTemporaryDir* Folder = nullptr;

QString In(const char* name) {
    return Folder->filePath(QLatin1String(name));
}

// The player's side of the environment: the game finds the private server through PULSE_SERVER
// and never spawns one; its home and cache folders are the test's, so a file written there shows.
void SetUpEnvironment() {
    QDir(Folder->path()).mkpath(QStringLiteral("home"));
    QDir(Folder->path()).mkpath(QStringLiteral("runtime"));
    QFile::setPermissions(In("runtime"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QFile config(In("client.conf"));
    if (!config.open(QIODevice::WriteOnly) || config.write("autospawn = no\n") < 0) {
        qFatal("cannot write client.conf");
    }
    config.close();
    QFile script(In("server.pa"));
    if (!script.open(QIODevice::WriteOnly) ||
        script.write(QStringLiteral("load-module module-null-sink sink_name=%1 norewinds=1\n"
                                    "set-default-sink %1\n"
                                    "load-module module-native-protocol-unix auth-anonymous=1\n")
                         .arg(QLatin1String(SinkName))
                         .toUtf8()) < 0) {
        qFatal("cannot write server.pa");
    }
    script.close();
    const std::pair<const char*, QString> variables[] = {
        {"PULSE_SERVER", QStringLiteral("unix:") + In("runtime/pulse/native")},
        {"PULSE_RUNTIME_PATH", In("runtime/pulse")},
        {"PULSE_CLIENTCONFIG", In("client.conf")},
        {"XDG_RUNTIME_DIR", In("runtime")},
        {"HOME", In("home")},
        {"XDG_CONFIG_HOME", In("home/.config")},
        {"XDG_CACHE_HOME", In("home/.cache")},
        // Neither side may reach or launch a session bus.
        {"DBUS_SESSION_BUS_ADDRESS", QStringLiteral("unix:path=") + In("no-bus")},
    };
    for (const auto& [name, value] : variables) {
        qputenv(name, value.toLocal8Bit());
    }
    qunsetenv("PULSE_COOKIE");
}

QByteArray Run(const QString& program, const QStringList& arguments, int* status = nullptr) {
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    if (!process.waitForFinished(5000)) {
        process.kill();
        process.waitForFinished();
    }
    if (status != nullptr) {
        *status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    }
    return process.readAll();
}

// The sound servers a desktop runs: PulseAudio's daemon, or PipeWire with its session manager
// and its PulseAudio server. The game reaches either through the same socket.
enum class ServerKind { PulseAudio, PipeWire };

// The servers the build found the programs of, each with its name for the test's rows.
std::vector<std::pair<ServerKind, const char*>> Servers() {
    std::vector<std::pair<ServerKind, const char*>> servers = {
        {ServerKind::PulseAudio, "pulseaudio"}};
#ifdef NORVANE_PIPEWIRE
    servers.emplace_back(ServerKind::PipeWire, "pipewire");
#else
    qInfo("PipeWire's cases are left out: pipewire, wireplumber, pipewire-pulse or dbus-daemon was "
          "not found when the test was built");
#endif
    return servers;
}

// A sound server of the test's own, told apart from any other by its process ids. Its processes
// get home and state folders of their own: a session manager remembers streams there, and the
// game's home folder must show only what the game writes.
class PrivateServer {
public:
    explicit PrivateServer(ServerKind kind = ServerKind::PulseAudio) : m_kind(kind) { Start(); }
    ~PrivateServer() { End(); }
    PrivateServer(const PrivateServer&) = delete;
    PrivateServer& operator=(const PrivateServer&) = delete;

    void Start() {
        if (m_kind == ServerKind::PulseAudio) {
            // -n: no default script, only ours; no daemon fork, so the process id is the
            // server's. As root the daemon warns and runs; no --system, which would ignore our
            // folders.
            Launch(QStringLiteral(NORVANE_PULSEAUDIO),
                   {QStringLiteral("-n"), QStringLiteral("--daemonize=no"),
                    QStringLiteral("--exit-idle-time=-1"), QStringLiteral("--use-pid-file=no"),
                    QStringLiteral("--disable-shm=yes"), QStringLiteral("--realtime=no"),
                    QStringLiteral("--high-priority=no"), QStringLiteral("--no-cpu-limit=yes"),
                    // At this level the log lists each new sound with its properties.
                    QStringLiteral("--log-target=stderr"), QStringLiteral("--log-level=info"),
                    QStringLiteral("-F"), In("server.pa")});
            WaitForAnswer();
            return;
        }
#ifdef NORVANE_PIPEWIRE
        // A session bus of the server's own (WirePlumber ends without one; the game never sees
        // it), the graph, the session manager that links streams to sinks, then the PulseAudio
        // server on the socket the game uses. PipeWire's own default configuration has a dummy
        // driver that clocks a null sink when the machine has no sound card.
        QFile::remove(In("server-bus"));
        Launch(QStringLiteral(NORVANE_DBUS_DAEMON),
               {QStringLiteral("--session"), QStringLiteral("--nofork"),
                QStringLiteral("--nopidfile"),
                QStringLiteral("--address=unix:path=") + In("server-bus")});
        WaitFor([] { return QFile::exists(In("server-bus")); }, "the server's session bus");
        // A killed PipeWire leaves its socket behind: only a new one says the new one listens.
        QFile::remove(In("runtime/pipewire-0"));
        Launch(QStringLiteral(NORVANE_PIPEWIRE), {});
        WaitFor([] { return QFile::exists(In("runtime/pipewire-0")); }, "pipewire's socket");
        Launch(QStringLiteral(NORVANE_WIREPLUMBER), {});
        Launch(QStringLiteral(NORVANE_PIPEWIRE_PULSE), {});
        WaitForAnswer();
        int status = -1;
        const QByteArray loaded =
            Run(QStringLiteral(NORVANE_PACTL),
                {QStringLiteral("load-module"), QStringLiteral("module-null-sink"),
                 QStringLiteral("sink_name=%1").arg(QLatin1String(SinkName))},
                &status);
        if (status != 0) {
            qFatal("pipewire-pulse made no null sink: %s", loaded.constData());
        }
        // The session manager takes the new sink as the default only once it has seen it.
        WaitFor(
            [] {
                Run(QStringLiteral(NORVANE_PACTL),
                    {QStringLiteral("set-default-sink"), QLatin1String(SinkName)});
                return Run(QStringLiteral(NORVANE_PACTL), {QStringLiteral("get-default-sink")})
                           .trimmed() == SinkName;
            },
            "the null sink as the default");
        // Lists every object PipeWire adds, with its properties: the game's sounds among them.
        Launch(QStringLiteral(NORVANE_PW_MON), {});
        m_log.clear();
#endif
    }

    // The properties of the last sound the server was given, as PulseAudio's log lists each new
    // sound, or as pw-mon lists PipeWire's new output streams.
    QByteArray LastSound() {
        if (m_kind == ServerKind::PipeWire) {
            m_log += m_processes.back()->readAllStandardOutput();
            const qsizetype stream = m_log.lastIndexOf("\"Stream/Output/Audio\"");
            if (stream < 0) {
                return {};
            }
            const qsizetype start = std::max(m_log.lastIndexOf("\nadded:", stream),
                                             m_log.lastIndexOf("\nchanged:", stream));
            QByteArray block;
            for (QByteArray line : m_log.mid(start, stream - start).split('\n')) {
                line = line.trimmed();
                block += (line.startsWith('*') ? line.mid(1).trimmed() : line) + '\n';
            }
            return block;
        }
        m_log += m_processes.back()->readAllStandardError();
        const qsizetype start = m_log.lastIndexOf("Created input");
        if (start < 0) {
            return {};
        }
        QByteArray block;
        for (const QByteArray& line : m_log.mid(start).split('\n').mid(1)) {
            if (!line.contains("sink-input.c:     ")) {
                break;
            }
            block += line.mid(line.indexOf("sink-input.c:") + 13).trimmed() + '\n';
        }
        return block;
    }

    // Every process of the server, as a desktop's sound is suspended. Only those still running:
    // the process id of one that ended reads 0, and a signal to 0 goes to the test's whole
    // process group.
    void Signal(int signal) const {
        for (const auto& process : m_processes) {
            if (process->state() == QProcess::Running) {
                ::kill(static_cast<pid_t>(process->processId()), signal);
            }
        }
    }

    // The processes of the server that are no longer running, and how each ended; empty while
    // the whole server is there. A stopped process ends only when killed, by someone else than
    // this test: beeps then fail, which is none of the game's doing and must not read as such.
    QString Ended() const {
        QStringList ended;
        for (const auto& process : m_processes) {
            if (process->state() == QProcess::NotRunning) {
                ended << QStringLiteral("%1 (%2 %3)")
                             .arg(QFileInfo(process->program()).fileName(),
                                  process->exitStatus() == QProcess::CrashExit
                                      ? QStringLiteral("signal")
                                      : QStringLiteral("status"))
                             .arg(process->exitCode());
            }
        }
        return ended.join(QStringLiteral(", "));
    }

    // As a crash would end it.
    void Kill() {
        Signal(SIGCONT);
        for (auto it = m_processes.rbegin(); it != m_processes.rend(); ++it) {
            (*it)->kill();
            (*it)->waitForFinished(5000);
        }
        m_processes.clear();
    }

    void End() {
        Signal(SIGCONT);
        for (auto it = m_processes.rbegin(); it != m_processes.rend(); ++it) {
            (*it)->terminate();
            if (!(*it)->waitForFinished(3000)) {
                (*it)->kill();
                (*it)->waitForFinished(3000);
            }
        }
        m_processes.clear();
    }

private:
    void Launch(const QString& program, const QStringList& arguments) {
        auto process = std::make_unique<QProcess>();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("DISPLAY"));
        const std::pair<const char*, const char*> folders[] = {
            {"HOME", "server-home"},
            {"XDG_CONFIG_HOME", "server-home/.config"},
            {"XDG_STATE_HOME", "server-home/.local/state"},
            {"XDG_DATA_HOME", "server-home/.local/share"},
            {"XDG_CACHE_HOME", "server-home/.cache"},
        };
        for (const auto& [name, folder] : folders) {
            environment.insert(QLatin1String(name), In(folder));
        }
        // The server's own session bus, and no system bus: no machine's service is asked for
        // anything.
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
                           QStringLiteral("unix:path=") + In("server-bus"));
        environment.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"),
                           QStringLiteral("unix:path=") + In("no-bus"));
        process->setProcessEnvironment(environment);
        // Should the test itself crash, the server ends with it instead of staying behind
        // (killed, as a stopped process would not act on a request to end).
        process->setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
        process->start(program, arguments);
        if (!process->waitForStarted(5000)) {
            qFatal("%s did not start", qPrintable(program));
        }
        m_processes.push_back(std::move(process));
    }

    template <class Ready> void WaitFor(Ready ready, const char* what) {
        for (int attempt = 0; attempt < 100; ++attempt) {
            if (ready()) {
                return;
            }
            for (const auto& process : m_processes) {
                if (process->state() == QProcess::NotRunning) {
                    qFatal("%s ended before %s: %s", qPrintable(process->program()), what,
                           process->readAllStandardError().constData());
                }
            }
            QTest::qWait(100);
        }
        qFatal("no %s after 10 s", what);
    }

    void WaitForAnswer() {
        WaitFor(
            [] {
                int status = -1;
                Run(QStringLiteral(NORVANE_PACTL), {QStringLiteral("info")}, &status);
                return status == 0;
            },
            "answer on the PulseAudio socket");
    }

    ServerKind m_kind;
    std::vector<std::unique_ptr<QProcess>> m_processes; // in the order they started
    QByteArray m_log;
};

// What reaches the null sink, recorded from its monitor from Start() on.
class Recorder {
public:
    Recorder() {
        m_parec.start(QStringLiteral(NORVANE_PAREC),
                      {QStringLiteral("--device=%1.monitor").arg(QLatin1String(SinkName)),
                       QStringLiteral("--raw"), QStringLiteral("--format=s16le"),
                       QStringLiteral("--rate=%1").arg(SampleRate), QStringLiteral("--channels=1"),
                       QStringLiteral("--latency-msec=20")});
        // The monitor streams silence continuously: data means the recording runs.
        QElapsedTimer waited;
        waited.start();
        while (m_samples.size() < 5 * FrameSamples && waited.elapsed() < 5000) {
            QTest::qWait(20);
            Collect();
        }
        if (m_samples.size() < 5 * FrameSamples) {
            qFatal("parec records nothing");
        }
        m_samples.clear();
    }
    ~Recorder() {
        m_parec.terminate();
        if (!m_parec.waitForFinished(3000)) {
            m_parec.kill();
            m_parec.waitForFinished();
        }
    }
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;

    // Loudness of each 10 ms frame so far, as root mean square of 16-bit samples.
    std::vector<double> Loudness() {
        Collect();
        std::vector<double> frames;
        for (std::size_t start = 0; start + FrameSamples <= m_samples.size();
             start += FrameSamples) {
            double sum = 0;
            for (int k = 0; k < FrameSamples; ++k) {
                sum += double(m_samples[start + k]) * m_samples[start + k];
            }
            frames.push_back(std::sqrt(sum / FrameSamples));
        }
        return frames;
    }

    // The starts of the sounds heard so far, in 10 ms frames: a loud frame after at least 50 ms
    // of quiet. The bell rings for about 100 ms above the threshold, then decays.
    std::vector<int> Bursts() {
        const std::vector<double> frames = Loudness();
        std::vector<int> starts;
        int quiet = 5;
        for (int i = 0; i < int(frames.size()); ++i) {
            if (frames[i] >= LoudRms) {
                if (quiet >= 5) {
                    starts.push_back(i);
                }
                quiet = 0;
            } else {
                ++quiet;
            }
        }
        return starts;
    }

    // The 10 ms frames recorded so far: what a burst's start is measured against. What the
    // server has not handed over yet is not counted, so a delay measured from here is at most
    // the recording's latency too long.
    int Frames() {
        Collect();
        return int(m_samples.size() / FrameSamples);
    }

    double Peak() {
        const std::vector<double> frames = Loudness();
        return frames.empty() ? 0 : *std::max_element(frames.begin(), frames.end());
    }
    double Quietest() {
        const std::vector<double> frames = Loudness();
        return frames.empty() ? 0 : *std::min_element(frames.begin(), frames.end());
    }

    // The null sink's silence is exact zeros; the bell peaks near 4,700 at full volume.
    static constexpr double LoudRms = 300;

private:
    void Collect() {
        const QByteArray bytes = m_parec.readAllStandardOutput();
        m_pending += bytes;
        const qsizetype whole = m_pending.size() / 2 * 2;
        for (qsizetype i = 0; i < whole; i += 2) {
            m_samples.push_back(static_cast<qint16>(
                quint16(quint8(m_pending[i])) | quint16(quint16(quint8(m_pending[i + 1])) << 8)));
        }
        m_pending.remove(0, whole);
    }

    QProcess m_parec;
    QByteArray m_pending;
    std::vector<qint16> m_samples;
};

// The real window with the real beeper on a chosen libcanberra backend.
class Game : public WindowWith<DesktopBeeper> {
public:
    explicit Game(const QByteArray& driver) : WindowWith(driver) {}

    // A click on a control; returns how long the window took to handle it, in microseconds.
    qint64 TimedClick(const char* name, int index = NoIndex) const {
        const QPoint at = CentreOf(Find(name, index));
        QElapsedTimer answered;
        answered.start();
        ClickAt(at);
        return answered.nsecsElapsed() / 1000;
    }

    QString MistakeText() const { return Text("Text2"); }

    // Set-up of problem 1. The selection display's colour matches no answer, so a click on any
    // empty cell is a mistake.
    void SetUp() const { Click("Command1"); }
    qint64 Mistake() const { return TimedClick("Picture1", FirstEmptyCell()); }

    // Every empty cell filled with its answer: the last one completes the board with a beep.
    void Solve() const {
        for (int cell = 0; cell < CellCount; ++cell) {
            if (!IsGiven(cell)) {
                Click("Picture2", SolutionTile(cell));
                Click("Picture1", cell);
            }
        }
    }

    int Settled() const {
        const BeepQueue::Outcomes o = beeper.Tally();
        return o.played + o.failed;
    }
};

QStringList FilesUnder(const QString& folder) {
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        files << it.next();
    }
    files.sort();
    return files;
}

// Standard error redirected to a file while it lives; what was written, on Take().
class CapturedStderr {
public:
    CapturedStderr() : m_file(In("stderr.txt")) {
        std::fflush(stderr);
        m_saved = ::dup(STDERR_FILENO);
        const int fd = ::open(m_file.toLocal8Bit().constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(fd, STDERR_FILENO);
        ::close(fd);
    }
    ~CapturedStderr() { Restore(); }
    CapturedStderr(const CapturedStderr&) = delete;
    CapturedStderr& operator=(const CapturedStderr&) = delete;

    QByteArray Take() {
        Restore();
        QFile file(m_file);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
    }

private:
    void Restore() {
        if (m_saved >= 0) {
            std::fflush(stderr);
            ::dup2(m_saved, STDERR_FILENO);
            ::close(m_saved);
            m_saved = -1;
        }
    }

    QString m_file;
    int m_saved = -1;
};

// The ticks of the window's clock while it lives.
class TickCounter {
public:
    explicit TickCounter(const Game& game) {
        QObject::connect(game.Find<QTimer>("Timer1"), &QTimer::timeout, &m_context,
                         [this] { ++ticks; });
    }
    int ticks = 0;

private:
    QObject m_context;
};

constexpr qint64 ClickBudgetUs = 50'000;
// From the click to the sound on the sink, for a beep that follows no other: the queue's 200 ms
// spacing alone would exceed it, had the queue waited before such a beep.
constexpr int BeepAfterQuietBudgetMs = 200;

constexpr const char* CloseFlag = "--close-while-stopped";

// The child process of closingWhileTheServerIsStoppedEndsAtOnce: a game whose sound server stops
// answering right after a heard mistake, then a mistake and the player closing the window.
// Returns what main() would return; 3 when the first mistake was not heard.
int PlayAndCloseWhileStopped(int argc, char* argv[]) {
    QApplication app(argc, argv);
    auto game = std::make_unique<Game>(QByteArray(argv[2]));
    bool heard = false;
    QElapsedTimer closing;
    QTimer::singleShot(0, [&] {
        game->SetUp();
        game->Mistake();
        QElapsedTimer waited;
        waited.start();
        while (game->Settled() == 0 && waited.elapsed() < 5000) {
            QTest::qWait(20);
        }
        heard = game->beeper.Tally().played == 1;
        // The parent stops the server when it reads this line, and answers on standard input.
        std::printf("stop it\n");
        std::fflush(stdout);
        char line[16];
        if (std::fgets(line, sizeof line, stdin) == nullptr) {
            heard = false;
        }
        game->Mistake(); // the sound thread is stuck on this one
        QTest::qWait(200);
        closing.start();
        QCloseEvent event;
        QSpontaneKeyEvent::setSpontaneous(&event);
        QCoreApplication::sendEvent(game->window->windowHandle(), &event);
    });
    const int status = QApplication::exec();
    game.reset(); // as main() ends: the window, then the beeper
    std::printf("closed in %lld ms\n", static_cast<long long>(closing.elapsed()));
    return heard ? status : 3;
}

} // namespace

class SoundTest : public QObject {
    Q_OBJECT

private:
    static void Backends() {
        QTest::addColumn<QByteArray>("driver");
        QTest::newRow("pulse") << QByteArray("pulse");
        QTest::newRow("alsa") << QByteArray("alsa");
    }
    // Each backend against each server.
    static void ServersAndBackends() {
        QTest::addColumn<ServerKind>("kind");
        QTest::addColumn<QByteArray>("driver");
        for (const auto& [kind, server] : Servers()) {
            for (const char* driver : {"pulse", "alsa"}) {
                QTest::addRow("%s, %s", server, driver) << kind << QByteArray(driver);
            }
        }
    }

private slots:
    void aMistakeIsOneBeep_data() { ServersAndBackends(); }
    // One mistake is one burst of sound on the sink.
    void aMistakeIsOneBeep() {
        QFETCH(ServerKind, kind);
        QFETCH(QByteArray, driver);
        PrivateServer server(kind);
        Game game(driver);
        game.SetUp();
        Recorder recorder;
        game.Mistake();
        QTRY_VERIFY_WITH_TIMEOUT(!recorder.Bursts().empty(), 3000);
        QTRY_COMPARE_WITH_TIMEOUT(game.Settled(), 1, 3000);
        QTest::qWait(400);
        QCOMPARE(recorder.Bursts().size(), std::size_t(1));
        qInfo("%s: one mistake, peak %.0f RMS, quietest 10 ms %.0f RMS", driver.constData(),
              recorder.Peak(), recorder.Quietest());
        QCOMPARE(game.beeper.Tally().played, 1);
    }

    void theSoundCarriesTheGamesNames_data() { ServersAndBackends(); }
    // The server lists the sound under the game's names, as the event sound "bell"; and nothing
    // is written into the home folder.
    void theSoundCarriesTheGamesNames() {
        QFETCH(ServerKind, kind);
        QFETCH(QByteArray, driver);
        PrivateServer server(kind);
        const QStringList filesBefore = FilesUnder(In("home"));
        Game game(driver);
        game.SetUp();
        game.Mistake();
        // PipeWire's PulseAudio server gives PulseAudio's role "event" PipeWire's name.
        const char* role = kind == ServerKind::PipeWire ? "media.role = \"Notification\""
                                                        : "media.role = \"event\"";
        const auto named = [&server, role] {
            const QByteArray sound = server.LastSound();
            for (const char* property :
                 {"application.name = \"Norvane sound test\"",
                  "application.id = \"org.norvane.SoundTest\"", "event.id = \"bell\"", role}) {
                if (!sound.contains(property)) {
                    return false;
                }
            }
            return true;
        };
        // The server's log reaches the test a little after the sound starts.
        QTRY_VERIFY2_WITH_TIMEOUT(named(), server.LastSound().constData(), 3000);
        QTRY_COMPARE_WITH_TIMEOUT(game.Settled(), 1, 3000);
        QCOMPARE(game.beeper.Tally().played, 1);
        QCOMPARE(FilesUnder(In("home")), filesBefore);
    }

    void aDoubleMistakeIsTwoBeeps_data() { ServersAndBackends(); }
    // A click on a full board is a mistake and the completion again: two beeps, the first at once
    // with no wait of the queue's, the second after it.
    void aDoubleMistakeIsTwoBeeps() {
        QFETCH(ServerKind, kind);
        QFETCH(QByteArray, driver);
        PrivateServer server(kind);
        Game game(driver);
        game.SetUp();
        game.Solve(); // the completion beep: the connection is open from here on
        QTRY_COMPARE_WITH_TIMEOUT(game.Settled(), 1, 3000);
        QTest::qWait(300);
        Recorder recorder;
        const int clicked = recorder.Frames();
        game.Mistake();
        QTRY_VERIFY_WITH_TIMEOUT(!recorder.Bursts().empty(), 3000);
        // The mistake's beep follows no other: it starts at once, with no wait of the queue's.
        // PipeWire starts a sound 70-210 ms after its click with the PulseAudio backend, 180-540
        // ms through ALSA's plugin, varying with the machine's load: there the check is only that
        // it is heard promptly.
        const int delayMs = (recorder.Bursts().front() - clicked) * 10;
        const int budget = kind == ServerKind::PipeWire ? 1000 : BeepAfterQuietBudgetMs;
        qInfo("%s: a beep after quiet heard %d ms after the click", driver.constData(), delayMs);
        QVERIFY2(delayMs < budget, qPrintable(QString::number(delayMs)));
        QTest::qWait(1000);
        const std::vector<int> bursts = recorder.Bursts();
        if (kind == ServerKind::PipeWire) {
            // The time PipeWire takes to start a new sound varies by more than the bell's silence
            // after its ring, so two sounds started 200 ms apart can run together on the sink
            // (160-380 ms apart seen, and once one burst). That both played is checked below;
            // their spacing is beep_queue_test's.
            QVERIFY2(bursts.size() == 1 || bursts.size() == 2,
                     qPrintable(QString::number(bursts.size())));
        } else {
            QCOMPARE(bursts.size(), std::size_t(2));
            // Started 200 ms apart; the server's latency varies by a few tens of ms.
            QVERIFY2(bursts[1] - bursts[0] >= 15,
                     qPrintable(QString::number(bursts[1] - bursts[0])));
        }
        if (bursts.size() == 2) {
            qInfo("%s: double mistake, bursts %d ms apart", driver.constData(),
                  (bursts[1] - bursts[0]) * 10);
        }
        QTRY_COMPARE_WITH_TIMEOUT(game.Settled(), 3, 3000);
        QCOMPARE(game.beeper.Tally().played, 3);
    }

    void aStoppedServerStopsNothing_data() { ServersAndBackends(); }
    // With the server stopped (as when it is suspended or overloaded), with its connection open,
    // the clock goes on ticking and clicks are answered at once; beeps beyond a short queue are
    // dropped; once it runs again, it is heard again.
    void aStoppedServerStopsNothing() {
        QFETCH(ServerKind, kind);
        QFETCH(QByteArray, driver);
        PrivateServer server(kind);
        Game game(driver);
        game.SetUp();
        game.Mistake();
        QTRY_COMPARE_WITH_TIMEOUT(game.beeper.Tally().played, 1, 5000);

        server.Signal(SIGSTOP);
        TickCounter clock(game);
        qint64 slowest = 0;
        constexpr int Clicks = 6; // one stuck in the sound system, four waiting, one dropped
        for (int k = 0; k < Clicks; ++k) {
            slowest = std::max(slowest, game.Mistake());
            QCOMPARE(game.MistakeText(), QString::number(2 + k));
            QTest::qWait(450);
        }
        qInfo("%s: slowest click while the server was stopped: %lld us, %d ticks in %d ms",
              driver.constData(), slowest, clock.ticks, Clicks * 450);
        QVERIFY2(slowest < ClickBudgetUs, qPrintable(QString::number(slowest)));
        QVERIFY2(clock.ticks >= 2, qPrintable(QString::number(clock.ticks)));
        const QString ended = server.Ended();
        QVERIFY2(ended.isEmpty(), qPrintable(QStringLiteral("ended while stopped: ") + ended));
        BeepQueue::Outcomes o = game.beeper.Tally();
        QCOMPARE(o.played, 1);
        QCOMPARE(o.failed, 0);
        QCOMPARE(o.dropped, 1);

        server.Signal(SIGCONT);
        // The stuck beep and the four waiting ones.
        QTRY_COMPARE_WITH_TIMEOUT(game.Settled(), 1 + 5, 5000);
        QTest::qWait(300);
        Recorder recorder;
        game.Mistake();
        QTRY_VERIFY_WITH_TIMEOUT(!recorder.Bursts().empty(), 3000);
        o = game.beeper.Tally();
        QCOMPARE(o.played, 7);
        QCOMPARE(o.failed, 0);
    }

    void aRestartedServerIsHeardAgain_data() {
        QTest::addColumn<ServerKind>("kind");
        QTest::addColumn<QByteArray>("driver");
        QTest::addColumn<bool>("beepWhileDown");
        for (const auto& [kind, server] : Servers()) {
            for (const char* driver : {"pulse", "alsa"}) {
                QTest::addRow("%s, %s, restarted while idle", server, driver)
                    << kind << QByteArray(driver) << false;
                QTest::addRow("%s, %s, a beep while it was down", server, driver)
                    << kind << QByteArray(driver) << true;
            }
        }
    }
    // The server killed and started again, as a desktop's server restarts on an update. Restarted
    // while nothing played, the connection the beeper holds is stale: the first mistake after
    // the restart is still heard (a second try on a new connection), not the toolkit's bell. A
    // beep while the server is down rings the toolkit's bell, and the next mistake after the
    // restart is heard again.
    void aRestartedServerIsHeardAgain() {
        QFETCH(ServerKind, kind);
        QFETCH(QByteArray, driver);
        QFETCH(bool, beepWhileDown);
        PrivateServer server(kind);
        Game game(driver);
        game.SetUp();
        game.Mistake();
        QTRY_COMPARE_WITH_TIMEOUT(game.beeper.Tally().played, 1, 5000);

        server.Kill();
        int settled = 1;
        if (beepWhileDown) {
            game.Mistake(); // nobody there
            ++settled;
            QTRY_COMPARE_WITH_TIMEOUT(game.Settled(), settled, 5000);
            QCOMPARE(game.beeper.Tally().failed, 1);
        }
        server.Start();
        Recorder recorder;
        game.Mistake();
        ++settled;
        QTRY_COMPARE_WITH_TIMEOUT(game.Settled(), settled, 5000);
        QTRY_VERIFY2_WITH_TIMEOUT(!recorder.Bursts().empty(),
                                  "the first mistake after the restart was not heard", 3000);
        QCOMPARE(game.beeper.Tally().played, 2);
        QCOMPARE(game.beeper.Tally().failed, beepWhileDown ? 1 : 0);
    }

    void noServerStillPlaysQuietly_data() {
        Backends();
        QTest::newRow("library's choice") << QByteArray();
    }
    // No sound server at all: mistakes count, the window answers at once, the toolkit's beep
    // stands in, and no library prints anything.
    void noServerStillPlaysQuietly() {
        QFETCH(QByteArray, driver);
        Game game(driver);
        game.SetUp();
        CapturedStderr stderrText;
        qint64 slowest = 0;
        for (int k = 1; k <= 3; ++k) {
            slowest = std::max(slowest, game.Mistake());
            QCOMPARE(game.MistakeText(), QString::number(k));
        }
        QTRY_COMPARE_WITH_TIMEOUT(game.beeper.Tally().failed, 3, 5000);
        QTest::qWait(100);
        const QByteArray printed = stderrText.Take();
        QVERIFY2(printed.isEmpty(), printed.constData());
        QVERIFY2(slowest < ClickBudgetUs, qPrintable(QString::number(slowest)));
        qInfo("%s: slowest click with no server: %lld us", driver.constData(), slowest);
        QCOMPARE(game.beeper.Tally().played, 0);
    }

    void closingWhileTheBeepPlaysIsSafe_data() { Backends(); }
    // A beeper closed right after its sound started, again and again, as a game closed at a
    // mistake: the sound system's threads that play the sound on must not outlive its code.
    void closingWhileTheBeepPlaysIsSafe() {
        QFETCH(QByteArray, driver);
        PrivateServer server;
        for (int k = 0; k < 30; ++k) {
            DesktopBeeper beeper(driver);
            beeper.Sound(Beep::Mistake);
            QTRY_COMPARE_WITH_TIMEOUT(beeper.Tally().played, 1, 5000);
            QTest::qWait(k % 10 * 3);
        }
    }

    void closingWhileTheServerIsStoppedEndsAtOnce_data() { Backends(); }
    // Closing the window does not wait for a sound thread stuck in the sound system: the game,
    // run in a child process as main() runs it, ends promptly with status 0.
    void closingWhileTheServerIsStoppedEndsAtOnce() {
        QFETCH(QByteArray, driver);
        PrivateServer server;
        QProcess game;
        game.start(QCoreApplication::applicationFilePath(),
                   {QString::fromLatin1(CloseFlag), QString::fromLatin1(driver)});
        QVERIFY(game.waitForReadyRead(10'000));
        QCOMPARE(game.readLine().trimmed(), QByteArray("stop it"));
        server.Signal(SIGSTOP);
        game.write("go\n");
        // Without a bound on the wait the game would never end: the server stays stopped.
        const bool ended = game.waitForFinished(10'000);
        server.Signal(SIGCONT);
        if (!ended) {
            game.kill();
            game.waitForFinished();
        }
        QVERIFY2(ended, game.readAllStandardError().constData());
        // From the close to the window and the beeper gone; the process's own teardown (and the
        // sanitizers' leak check) is not counted, as it varies with the machine's load.
        const QByteArray closed = game.readAllStandardOutput().trimmed();
        QVERIFY2(closed.startsWith("closed in "), closed.constData());
        const int took = closed.mid(10).split(' ').value(0).toInt();
        qInfo("%s: the window and the beeper were gone %d ms after the close", driver.constData(),
              took);
        QVERIFY2(took < 1000, closed.constData());
        QCOMPARE(game.exitStatus(), QProcess::NormalExit);
        QVERIFY2(game.exitCode() == 0, game.readAllStandardError().constData());
    }
};

} // namespace norvane::ui::test

int main(int argc, char* argv[]) {
    if (argc == 3 && std::strcmp(argv[1], norvane::ui::test::CloseFlag) == 0) {
        // The parent's environment already points at its server.
        return norvane::ui::test::PlayAndCloseWhileStopped(argc, argv);
    }
    QTemporaryDir folder;
    if (!folder.isValid()) {
        std::fprintf(stderr, "no temporary folder\n");
        return 1;
    }
    norvane::ui::test::Folder = &folder;
    norvane::ui::test::SetUpEnvironment();
    // Before any beeper: the names it gives the sound server.
    QApplication::setApplicationName(QStringLiteral("Norvane sound test"));
    QGuiApplication::setDesktopFileName(QStringLiteral("org.norvane.SoundTest"));
    QApplication app(argc, argv);
    norvane::ui::test::SoundTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "sound_test.moc"
