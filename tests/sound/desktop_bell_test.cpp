// The desktop bell against a stand-in for libcanberra: what the bell asks of the library, and how
// it gets the sound through when the sound server goes away and comes back, with no server at all.
#include "desktop_bell.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <canberra.h>
#include <cstdarg>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <string>

namespace norvane::ui {
namespace {

using Properties = std::map<std::string, std::string>;

// A connection, made to the server as it runs at the time.
struct Context {
    int generation;
    std::string driver;
    Properties properties;
};

// What the stand-in library was asked, and the server it pretends to reach. After a restart,
// every connection made before fails, as libpulse's do once their server has gone.
struct Server {
    bool up = true;
    int generation = 0; // restarts so far
    bool refuseDriver = false;
    int opened = 0;
    int closed = 0;
    int attempts = 0; // play calls, whether they played
    Properties lastSound;
    Context playedOn; // the connection of the last sound
};

// The stand-in's state: its functions are plain C functions, as libcanberra's, with no room for
// a pointer of the test's own.
Server& TheServer() {
    static Server server;
    return server;
}

Context* Of(ca_context* context) {
    return reinterpret_cast<Context*>(context);
}

// Name and value pairs up to the null that ends them.
Properties Read(va_list list) {
    Properties read;
    while (const char* name = va_arg(list, const char*)) {
        read[name] = va_arg(list, const char*);
    }
    return read;
}

int Create(ca_context** context) {
    ++TheServer().opened;
    *context = reinterpret_cast<ca_context*>(new Context{TheServer().generation, {}, {}});
    return CA_SUCCESS;
}

int Destroy(ca_context* context) {
    ++TheServer().closed;
    delete Of(context);
    return CA_SUCCESS;
}

int SetDriver(ca_context* context, const char* driver) {
    if (TheServer().refuseDriver) {
        return CA_ERROR_NODRIVER;
    }
    Of(context)->driver = driver;
    return CA_SUCCESS;
}

int ChangeProps(ca_context* context, ...) {
    va_list list;
    va_start(list, context);
    for (const auto& [name, value] : Read(list)) {
        Of(context)->properties[name] = value;
    }
    va_end(list);
    return CA_SUCCESS;
}

int Play(ca_context* context, std::uint32_t id, ...) {
    Server& server = TheServer();
    ++server.attempts;
    if (!server.up || Of(context)->generation != server.generation) {
        return CA_ERROR_DISCONNECTED;
    }
    va_list list;
    va_start(list, id);
    server.lastSound = Read(list);
    va_end(list);
    server.playedOn = *Of(context);
    return CA_SUCCESS;
}

const SoundLibrary* StandIn() {
    static const SoundLibrary library{&Create, &Destroy, &SetDriver, &ChangeProps, &Play};
    return &library;
}

const SoundLibrary* NoLibrary() {
    return nullptr;
}

class DesktopBellTest : public ::testing::Test {
protected:
    // The freedesktop theme's bell, where the bell looks for it: in a data folder of the test's.
    static void SetUpTestSuite() {
        s_data = std::make_unique<QTemporaryDir>();
        ASSERT_TRUE(s_data->isValid());
        ASSERT_TRUE(QDir(s_data->path()).mkpath(QStringLiteral("sounds/freedesktop/stereo")));
        QFile bell(BellFile());
        ASSERT_TRUE(bell.open(QIODevice::WriteOnly));
        qputenv("XDG_DATA_HOME", QFile::encodeName(s_data->path()));
        qputenv("XDG_DATA_DIRS", QFile::encodeName(s_data->path()));
    }
    static void TearDownTestSuite() { s_data.reset(); }
    void SetUp() override { TheServer() = Server{}; }

    static QString BellFile() {
        return s_data->filePath(QStringLiteral("sounds/freedesktop/stereo/bell.oga"));
    }

    static std::unique_ptr<QTemporaryDir> s_data;
};

std::unique_ptr<QTemporaryDir> DesktopBellTest::s_data;

// The theme's bell by its file name, on a connection that carries the backend and the game's
// names: an event id given with each sound would make libcanberra look it up through a cache file
// it writes.
TEST_F(DesktopBellTest, playsTheThemesBellUnderTheGamesNames) {
    {
        DesktopBell bell("alsa", "Norvane", "org.norvane.Norvane", &StandIn);
        ASSERT_TRUE(bell.Play(Beep::Mistake));
        EXPECT_EQ(TheServer().lastSound, (Properties{
                                             {CA_PROP_MEDIA_FILENAME, BellFile().toStdString()},
                                             {CA_PROP_MEDIA_NAME, "お手つき"},
                                             {CA_PROP_EVENT_DESCRIPTION, "お手つき"},
                                             {CA_PROP_MEDIA_ROLE, "event"},
                                             {CA_PROP_CANBERRA_CACHE_CONTROL, "never"},
                                         }));
        EXPECT_EQ(TheServer().playedOn.driver, "alsa");
        EXPECT_EQ(TheServer().playedOn.properties,
                  (Properties{
                      {CA_PROP_APPLICATION_NAME, "Norvane"},
                      {CA_PROP_APPLICATION_ID, "org.norvane.Norvane"},
                      {CA_PROP_EVENT_ID, "bell"},
                  }));
        ASSERT_TRUE(bell.Play(Beep::Completion));
        EXPECT_EQ(TheServer().lastSound[CA_PROP_MEDIA_NAME], "正解");
        EXPECT_EQ(TheServer().opened, 1); // both on one connection
        EXPECT_EQ(TheServer().closed, 0);
    }
    EXPECT_EQ(TheServer().closed, 1); // the bell's end closes its connection
}

TEST_F(DesktopBellTest, withoutTheLibraryNothingPlays) {
    DesktopBell bell({}, {}, {}, &NoLibrary);
    EXPECT_FALSE(bell.Play(Beep::Mistake));
}

TEST_F(DesktopBellTest, aBackendTheLibraryRefusesPlaysNothing) {
    TheServer().refuseDriver = true;
    DesktopBell bell("oss", {}, {}, &StandIn);
    EXPECT_FALSE(bell.Play(Beep::Mistake));
    EXPECT_EQ(TheServer().attempts, 0);
    EXPECT_EQ(TheServer().closed, TheServer().opened);
}

// A sound server that goes away and comes back, as one restarted on an update, told as a story:
// '+' a beep that must be heard, '-' one that cannot be, 'R' the server restarts, 'D' it goes
// down, 'U' it comes back. A connection that played before and fails is closed and the beep tried
// once more on a new one; a new connection that fails means nobody is there, and the beep is not
// tried again.
struct Story {
    const char* name;
    const char* steps;
    int connections; // made in all
    int attempts;    // play calls in all
};

void PrintTo(const Story& story, std::ostream* out) {
    *out << story.name;
}

class ServerStory : public DesktopBellTest, public ::testing::WithParamInterface<Story> {};

TEST_P(ServerStory, eachBeepIsHeardWhenAServerIsThere) {
    const Story& story = GetParam();
    DesktopBell bell("pulse", {}, {}, &StandIn);
    Server& server = TheServer();
    int step = 0;
    for (const char* s = story.steps; *s != '\0'; ++s, ++step) {
        switch (*s) {
        case '+':
        case '-':
            EXPECT_EQ(bell.Play(Beep::Mistake), *s == '+') << "step " << step;
            break;
        case 'R':
            ++server.generation;
            break;
        case 'D':
            server.up = false;
            break;
        case 'U':
            server.up = true;
            ++server.generation;
            break;
        default:
            FAIL() << "no such step: " << *s;
        }
    }
    EXPECT_EQ(server.opened, story.connections);
    EXPECT_EQ(server.attempts, story.attempts);
    EXPECT_LE(server.opened - server.closed, 1); // never more than one connection open
}

INSTANTIATE_TEST_SUITE_P(DesktopBell, ServerStory,
                         ::testing::Values(Story{"OneConnectionForEveryBeep", "+++", 1, 3},
                                           Story{"RestartedWhileIdle", "+R+", 2, 3},
                                           Story{"RestartedTwice", "+R+R+", 3, 5},
                                           Story{"DownThenBack", "+D-U+", 3, 4},
                                           Story{"NeverThereThenStarted", "D--U+", 3, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace norvane::ui
