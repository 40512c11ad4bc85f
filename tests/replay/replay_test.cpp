#include "replay.h"

#include <gtest/gtest.h>
#include <sstream>

namespace norvane::replay {
namespace {

struct Result {
    int status;
    std::string out;
    std::string err;
};

Result Play(const std::string& script) {
    std::istringstream in(script);
    std::ostringstream out, err;
    const int status = Run(in, out, err);
    return {status, out.str(), err.str()};
}

// The value of one line "NAME=value" of a dump.
std::string Field(const std::string& dump, const std::string& name) {
    const std::string text = "\n" + dump;
    const std::size_t at = text.find("\n" + name + "=");
    if (at == std::string::npos) {
        return "<missing>";
    }
    const std::size_t start = at + name.size() + 2;
    return text.substr(start, text.find('\n', start) - start);
}

TEST(Replay, DumpOfTheOpenedWindow) {
    const Result r = Play("dump\n");
    ASSERT_EQ(r.status, 0);
    EXPECT_EQ(Field(r.out, "Text1"), "\"1\"");
    EXPECT_EQ(Field(r.out, "Text3"), "\"-1:-1:-1\"");
    EXPECT_EQ(Field(r.out, "Interval"), "0");
    EXPECT_EQ(Field(r.out, "ElapsedSeconds"), "-1");
    EXPECT_EQ(Field(r.out, "Picture3Visible"), std::string(81, '1'));
    EXPECT_EQ(Field(r.out, "Picture2").substr(0, 24), "000000FF:A0 00FF0000:A1 ");
    EXPECT_EQ(Field(r.out, "Picture2").substr(9 * 12), "00FFC0C0:-");
    EXPECT_EQ(Field(r.out, "Picture5"), "FF000000 FF000000 FF000000 FF000000");
    EXPECT_EQ(r.out.substr(r.out.size() - 4), "end\n");
}

TEST(Replay, CellClicksLandOnVisibleOverlays) {
    // Before set-up the overlays cover the board: no operation, no beep.
    EXPECT_EQ(Play("cell 0\ncell 80\n").out, "");
    // With the answer hidden the board is full of default colour: mistake plus completion.
    EXPECT_EQ(Play("answer\ncell 0\n").out, "beep\nbeep\n");
}

TEST(Replay, TicksArriveOnlyWhileTheClockRuns) {
    EXPECT_EQ(Field(Play("tick 5\ndump\n").out, "Text3"), "\"-1:-1:-1\"");
    EXPECT_EQ(Field(Play("setup\ntick\ntick 2\ndump\n").out, "Text3"), "\" 0: 0: 3\"");
}

TEST(Replay, TypeReplacesTheWholeTextAndEscapesIt) {
    const Result r = Play("type Text1  a \"b\\\" \x01\ntype Text2\ndump\n");
    EXPECT_EQ(Field(r.out, "Text1"), "\" a \\\"b\\\\\\\" \\u0001\"");
    EXPECT_EQ(Field(r.out, "Text2"), "\"\"");
}

TEST(Replay, MalformedLinesStopWithStatusTwo) {
    for (const char* line : {"jump", "cell 81", "cell", "cell x", "tile 10", "press -1",
                             "type Text4 x", "setup now", "tick -1", "tick 1x", "dump 1"}) {
        const Result r = Play(std::string("setup\n") + line + "\ndump\n");
        EXPECT_EQ(r.status, 2) << line;
        EXPECT_EQ(r.err.rfind("error:", 0), 0u) << line;
        EXPECT_EQ(r.out.find("end"), std::string::npos) << line; // nothing after the bad line
    }
}

TEST(Replay, CommentsAndBlankLinesAreSkipped) {
    // Run as commands, the commented lines would beep twice (with the overlays hidden, cell 0 is a
    // mistake on a full board) and stop with an error.
    const Result r = Play("answer\n# cell 0\n\n# jump\n");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "");
}

} // namespace
} // namespace norvane::replay
