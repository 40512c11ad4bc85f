// norvane-bench: measures the game against reference windows from outside the programs, on the X
// server they draw on (run it under Xvfb; bench/run.sh does).
//
//   norvane-bench startup GAME REFERENCE... [--rounds N] [--warmup N]
//   norvane-bench instructions GAME REFERENCE...
//   norvane-bench idle GAME REFERENCE [--seconds S]
//   norvane-bench respond GAME [--games N] [--mistakes N] [--cells N]
//
// Start-up is the wall time from just before fork() until the program's top-level window is mapped
// and every one of its pixels has been drawn once (DAMAGE reports each rectangle drawn), and the
// peak resident memory the kernel reports when the program has ended, after it was closed the
// way a window manager closes a window. Instructions are those callgrind counts until that first
// full frame.
#include "child.h"
#include "form_design.h"
#include "norvane/problems.h"
#include "x_display.h"

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <exception>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

namespace norvane::bench {
namespace {

using Ms = std::chrono::duration<double, std::milli>;
using std::chrono::milliseconds;

double Median(std::vector<double> v) {
    if (v.empty()) {
        return NAN;
    }
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 == 1 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Nearest rank: the smallest sample with at least p % of the samples at or below it.
double Percentile(std::vector<double> v, double p) {
    if (v.empty()) {
        return NAN;
    }
    std::sort(v.begin(), v.end());
    const auto rank =
        static_cast<std::size_t>(std::ceil(p / 100.0 * static_cast<double>(v.size())));
    return v[std::clamp<std::size_t>(rank, 1, v.size()) - 1];
}

// Which pixels of a window have been drawn at least once.
class Coverage {
public:
    explicit Coverage(const Rect& size)
        : m_width(size.width), m_height(size.height),
          m_drawn(static_cast<std::size_t>(size.Area()), false) {}
    void Add(const Rect& r) {
        for (int y = std::max(r.y, 0); y < std::min(r.y + r.height, m_height); ++y) {
            for (int x = std::max(r.x, 0); x < std::min(r.x + r.width, m_width); ++x) {
                auto pixel = m_drawn[static_cast<std::size_t>(y) * m_width + x];
                if (!pixel) {
                    pixel = true;
                    ++m_count;
                }
            }
        }
    }
    bool Complete() const { return m_width > 0 && m_count == static_cast<long>(m_drawn.size()); }

private:
    int m_width;
    int m_height;
    std::vector<bool> m_drawn;
    long m_count = 0;
};

struct Shown {
    std::uint32_t window = 0;
    double mappedMs = 0;  // from the start of the process
    double paintedMs = 0; // every pixel drawn once
    double cpuMs = 0;     // processor time of the program until then
};

// Waits until `child` has mapped its window and drawn every pixel of it.
Shown WaitUntilShown(XDisplay& x, Child& child, milliseconds timeout = milliseconds(20000)) {
    const Clock::time_point deadline = Clock::now() + timeout;
    std::map<std::uint32_t, Coverage> drawn;
    // Only windows created since the start count: the X server hands a new program the window
    // numbers of one that has ended, and drawing reported for that one may still be on its way.
    std::set<std::uint32_t> created;
    Shown shown;
    for (;;) {
        const std::optional<WindowEvent> e = x.Next(Clock::now() + milliseconds(50));
        if (!e) {
            if (!child.Running()) {
                throw std::runtime_error("the program ended before its window was shown");
            }
            if (Clock::now() >= deadline) {
                throw std::runtime_error("no window was shown in time");
            }
            continue;
        }
        if (e->kind == WindowEvent::Kind::Created) {
            created.insert(e->window);
            drawn.erase(e->window);
        } else if (e->kind == WindowEvent::Kind::Damaged) {
            if (created.count(e->window) != 0) {
                drawn.try_emplace(e->window, e->geometry).first->second.Add(e->area);
            }
        } else if (e->kind == WindowEvent::Kind::Mapped && shown.window == 0 &&
                   created.count(e->window) != 0) {
            shown.window = e->window;
            shown.mappedMs = Ms(e->at - child.Started()).count();
        }
        if (shown.window != 0) {
            const auto it = drawn.find(shown.window);
            if (it != drawn.end() && it->second.Complete()) {
                shown.paintedMs = Ms(e->at - child.Started()).count();
                shown.cpuMs = child.CpuMs();
                break;
            }
        }
    }
    if (x.OwnerOf(shown.window) != child.Pid()) {
        throw std::runtime_error("the window shown belongs to another program");
    }
    return shown;
}

// Lets `duration` pass, gathering what was drawn meanwhile.
std::vector<WindowEvent> Collect(XDisplay& x, Clock::duration duration) {
    std::vector<WindowEvent> events;
    const Clock::time_point end = Clock::now() + duration;
    while (auto e = x.Next(end)) {
        if (e->kind == WindowEvent::Kind::Damaged) {
            events.push_back(*e);
        }
    }
    return events;
}

// Closes the program's window and waits for the end; a program that fails to end cleanly is a
// failed run.
Exit CloseAndWait(XDisplay& x, Child& child, std::uint32_t window) {
    x.Close(window);
    const Exit exit = child.Wait(milliseconds(10000));
    if (!exit.exited || exit.status != 0) {
        throw std::runtime_error("the program did not end with status 0 when closed");
    }
    return exit;
}

struct Run {
    Shown shown;
    Exit exit;
};

Run StartOnce(XDisplay& x, const std::string& program) {
    Child child({program});
    Run run;
    run.shown = WaitUntilShown(x, child);
    // A moment for whatever the program does right after its first frame, so that the peak
    // memory includes it.
    Collect(x, milliseconds(300));
    run.exit = CloseAndWait(x, child, run.shown.window);
    Collect(x, milliseconds(100)); // the X server settles before the next start
    return run;
}

std::string BaseName(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The game and each reference in turn, round after round, so that all meet the same load; the
// ratios are the game's to each reference in the same round. Programs given twice (the same path)
// are not supported: give a copy another name.
int Startup(const std::string& game, const std::vector<std::string>& references, int rounds,
            int warmup) {
    XDisplay x;
    for (int k = 0; k < warmup; ++k) {
        StartOnce(x, game);
        for (const std::string& reference : references) {
            StartOnce(x, reference);
        }
    }
    std::printf("| round | %s mapped, shown ms | MiB |", BaseName(game).c_str());
    for (const std::string& reference : references) {
        std::printf(" %s mapped, shown ms | time ratio | MiB | memory ratio |",
                    BaseName(reference).c_str());
    }
    std::printf("\n|---:|---:|---:|");
    for (std::size_t r = 0; r < references.size(); ++r) {
        std::printf("---:|---:|---:|---:|");
    }
    std::printf("\n");
    struct Series {
        std::vector<double> ms, mib, cpu, timeRatio, memRatio, cpuRatio;
    };
    Series ours;
    std::vector<Series> theirs(references.size());
    for (int k = 1; k <= rounds; ++k) {
        // The program started first in a round comes out slower: every other round runs in the
        // opposite order, so that each program takes each place equally often.
        std::vector<std::string> order = {game};
        order.insert(order.end(), references.begin(), references.end());
        if (k % 2 == 0) {
            std::reverse(order.begin(), order.end());
        }
        std::map<std::string, Run> runs;
        for (const std::string& program : order) {
            runs[program] = StartOnce(x, program);
        }
        const Run& a = runs[game];
        ours.ms.push_back(a.shown.paintedMs);
        ours.mib.push_back(static_cast<double>(a.exit.peakRssKiB) / 1024);
        ours.cpu.push_back(a.shown.cpuMs);
        std::printf("| %d | %.1f, %.1f | %.2f |", k, a.shown.mappedMs, ours.ms.back(),
                    ours.mib.back());
        for (std::size_t r = 0; r < references.size(); ++r) {
            const Run& b = runs[references[r]];
            Series& t = theirs[r];
            t.ms.push_back(b.shown.paintedMs);
            t.mib.push_back(static_cast<double>(b.exit.peakRssKiB) / 1024);
            t.cpu.push_back(b.shown.cpuMs);
            t.cpuRatio.push_back(ours.cpu.back() / t.cpu.back());
            t.timeRatio.push_back(ours.ms.back() / t.ms.back());
            t.memRatio.push_back(ours.mib.back() / t.mib.back());
            std::printf(" %.1f, %.1f | %.3f | %.2f | %.3f |", b.shown.mappedMs, t.ms.back(),
                        t.timeRatio.back(), t.mib.back(), t.memRatio.back());
        }
        std::printf("\n");
    }
    std::printf("| **median** | **%.1f** | **%.2f** |", Median(ours.ms), Median(ours.mib));
    for (const Series& t : theirs) {
        std::printf(" **%.1f** | **%.3f** | **%.2f** | **%.3f** |", Median(t.ms),
                    Median(t.timeRatio), Median(t.mib), Median(t.memRatio));
    }
    std::printf("\n\nprocessor time until the first full frame (median): %s %.1f ms",
                BaseName(game).c_str(), Median(ours.cpu));
    for (std::size_t r = 0; r < references.size(); ++r) {
        std::printf(", %s %.1f ms", BaseName(references[r]).c_str(), Median(theirs[r].cpu));
    }
    std::printf("\n");
    for (std::size_t r = 0; r < references.size(); ++r) {
        std::printf("against %s (medians of the rounds' ratios): start-up %.3f, processor time "
                    "%.3f, peak memory %.3f\n",
                    BaseName(references[r]).c_str(), Median(theirs[r].timeRatio),
                    Median(theirs[r].cpuRatio), Median(theirs[r].memRatio));
    }
    return 0;
}

// The instructions a program runs from its start until its window is shown whole, counted by
// callgrind: exact whatever the load. The program is interrupted as soon as its first full frame
// is seen, and callgrind writes its count as it ends.
double InstructionsToFirstFrame(XDisplay& x, const std::string& program) {
    char folder[] = "/tmp/norvane-bench-XXXXXX";
    if (mkdtemp(folder) == nullptr) {
        throw std::runtime_error("no temporary folder");
    }
    const std::string out = std::string(folder) + "/callgrind.out";
    double total = NAN;
    {
        Child child({"valgrind", "--tool=callgrind", "--callgrind-out-file=" + out, program});
        WaitUntilShown(x, child, milliseconds(300000));
        child.Signal(SIGINT);
        child.Wait(milliseconds(60000));
        Collect(x, milliseconds(100)); // the X server settles before the next start
        std::ifstream counts(out);
        for (std::string line; std::getline(counts, line);) {
            if (line.rfind("summary:", 0) == 0 || line.rfind("totals:", 0) == 0) {
                total = std::stod(line.substr(line.find(':') + 1));
                break;
            }
        }
    }
    std::remove(out.c_str());
    rmdir(folder);
    if (std::isnan(total)) {
        throw std::runtime_error("callgrind wrote no count for " + program);
    }
    return total;
}

int Instructions(const std::string& game, const std::vector<std::string>& references) {
    XDisplay x;
    const double ours = InstructionsToFirstFrame(x, game);
    std::printf("instructions to the first full frame: %s %.1f M", BaseName(game).c_str(),
                ours / 1e6);
    for (const std::string& reference : references) {
        const double theirs = InstructionsToFirstFrame(x, reference);
        std::printf(", %s %.1f M (ratio %.3f)", BaseName(reference).c_str(), theirs / 1e6,
                    ours / theirs);
    }
    std::printf("\n");
    return 0;
}

// The control's rectangle in window pixels, from the design.
Rect DesignRect(const char* name, int index = ui::NoIndex) {
    const int row = ui::FindRow(ui::Form1Design, name, index);
    if (row < 0) {
        throw std::logic_error(std::string("no control ") + name);
    }
    const ui::PixelRect r = ui::Form1Design.controls[static_cast<std::size_t>(row)].rect.Pixels();
    return {r.left, r.top, r.width, r.height};
}

// A click of the left button at a window point: press, a short pause as a hand makes, release.
// Returns when the release was sent.
Clock::time_point Click(XDisplay& x, const Rect& window, int px, int py) {
    x.MovePointer(window.x + px, window.y + py);
    x.Flush();
    Collect(x, milliseconds(15));
    x.PressButton();
    x.Flush();
    Collect(x, milliseconds(15));
    const Clock::time_point released = Clock::now();
    x.ReleaseButton();
    x.Flush();
    return released;
}

void ClickCentre(XDisplay& x, const Rect& window, const Rect& control) {
    Click(x, window, control.x + control.width / 2, control.y + control.height / 2);
}

void PrintWakeUps(const char* what, const std::map<std::string, long>& before,
                  const std::map<std::string, long>& after, double seconds) {
    std::printf("%s: %.2f wake-ups/s", what,
                static_cast<double>(Sum(after) - Sum(before)) / seconds);
    const char* sep = " (";
    for (const auto& [name, count] : after) {
        const auto it = before.find(name);
        const long d = count - (it == before.end() ? 0 : it->second);
        if (d != 0) {
            std::printf("%s%s %.2f", sep, name.c_str(), static_cast<double>(d) / seconds);
            sep = ", ";
        }
    }
    std::printf("%s\n", std::strcmp(sep, " (") == 0 ? "" : ")");
}

int Idle(const std::string& game, const std::string& reference, double seconds) {
    XDisplay x;
    const auto span =
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    const milliseconds settle(1000);
    {
        Child child({reference});
        const Shown shown = WaitUntilShown(x, child);
        Collect(x, settle);
        const auto before = child.WakeUps();
        const auto drawn = Collect(x, span);
        PrintWakeUps("reference, waiting", before, child.WakeUps(), seconds);
        std::printf("  rectangles drawn: %zu\n", drawn.size());
        CloseAndWait(x, child, shown.window);
    }

    Child child({game});
    const Shown shown = WaitUntilShown(x, child);
    Collect(x, settle);
    auto before = child.WakeUps();
    auto drawn = Collect(x, span);
    PrintWakeUps("game, clock stopped", before, child.WakeUps(), seconds);
    std::printf("  rectangles drawn: %zu\n", drawn.size());

    // The set-up button starts the clock at 0: one Tick a second from then on.
    const Rect window = x.Geometry(shown.window);
    ClickCentre(x, window, DesignRect("Command1"));
    Collect(x, settle);
    before = child.WakeUps();
    drawn = Collect(x, span);
    PrintWakeUps("game, clock running", before, child.WakeUps(), seconds);

    // Group the rectangles into ticks: what is drawn within 100 ms belongs to one.
    const Rect text3 = DesignRect("Text3");
    std::vector<std::vector<Rect>> ticks;
    Clock::time_point last{};
    for (const WindowEvent& e : drawn) {
        if (ticks.empty() || e.at - last > milliseconds(100)) {
            ticks.emplace_back();
        }
        ticks.back().push_back(e.area);
        last = e.at;
    }
    long outside = 0;
    long pixels = 0;
    Rect box{1 << 30, 1 << 30, 0, 0};
    int right = 0, bottom = 0;
    for (const auto& tick : ticks) {
        for (const Rect& r : tick) {
            pixels += r.Area();
            outside += r.Inside(text3) ? 0 : 1;
            box.x = std::min(box.x, r.x);
            box.y = std::min(box.y, r.y);
            right = std::max(right, r.x + r.width);
            bottom = std::max(bottom, r.y + r.height);
        }
    }
    const double perTick = ticks.empty() ? 0 : static_cast<double>(pixels) / ticks.size();
    std::printf("  ticks drawn: %zu, %.1f rectangles and %.0f pixels each, all within %dx%d at "
                "%d,%d; rectangles outside Text3 (%dx%d at %d,%d): %ld\n",
                ticks.size(),
                ticks.empty() ? 0.0 : static_cast<double>(drawn.size()) / ticks.size(), perTick,
                right - box.x, bottom - box.y, box.x, box.y, text3.width, text3.height, text3.x,
                text3.y, outside);
    CloseAndWait(x, child, shown.window);
    return 0;
}

struct Latency {
    double ms = 0;
    int rectangles = 0;
};

// Clicks a control and waits until the window has drawn what the click changed: the time from
// the release of the button until the last rectangle of that repaint reached the screen. The
// clock's own repaints of Text3 are no part of it.
Latency ClickAndTime(XDisplay& x, const Rect& window, const Rect& control, const Rect& text3) {
    const Clock::time_point released =
        Click(x, window, control.x + control.width / 2, control.y + control.height / 2);
    Latency latency;
    Clock::time_point lastDrawn{};
    Clock::time_point wait = released + milliseconds(2000);
    const milliseconds quiet(25);
    while (auto e = x.Next(wait)) {
        if (e->kind != WindowEvent::Kind::Damaged || e->area.Inside(text3)) {
            continue;
        }
        lastDrawn = e->at;
        ++latency.rectangles;
        wait = lastDrawn + quiet;
    }
    if (latency.rectangles == 0) {
        throw std::runtime_error("a click drew nothing");
    }
    latency.ms = Ms(lastDrawn - released).count();
    return latency;
}

void PrintLatencies(const char* what, const std::vector<double>& ms) {
    std::printf("| %s | %zu | %.2f | %.2f | %.2f | %.2f |\n", what, ms.size(), Median(ms),
                Percentile(ms, 90), Percentile(ms, 99), Percentile(ms, 100));
}

struct GameLatencies {
    std::vector<double> cells, mistakes, tiles;
    std::vector<std::pair<double, std::string>> named; // every board click, for the slowest
    bool whole = true;
};

// One game of problem 1 in a fresh process: the tile, then the cell, for every empty cell in
// reading order, with `mistakes` clicks on given cells spread over it.
GameLatencies PlayGame(XDisplay& x, const std::string& game, int mistakes, int cellLimit) {
    Child child({game});
    const Shown shown = WaitUntilShown(x, child);
    const Rect window = x.Geometry(shown.window);
    const Rect text3 = DesignRect("Text3");
    Collect(x, milliseconds(500));
    ClickAndTime(x, window, DesignRect("Command1"), text3); // problem 1

    const Problem& problem = Problems[0];
    std::vector<int> empty, given;
    for (int i = 0; i < CellCount; ++i) {
        (problem.givens[static_cast<std::size_t>(i)] == 0 ? empty : given).push_back(i);
    }
    GameLatencies out;
    out.whole = cellLimit < 0 || static_cast<std::size_t>(cellLimit) >= empty.size();
    if (!out.whole) {
        empty.resize(static_cast<std::size_t>(cellLimit)); // a shortened game, for a quick check
    }
    // The mistakes fall on given cells, spread over the game: an occupied cell is always wrong.
    std::set<std::size_t> mistakeAt;
    for (int k = 1; k <= mistakes && !given.empty(); ++k) {
        mistakeAt.insert(empty.size() * static_cast<std::size_t>(k) /
                         static_cast<std::size_t>(mistakes + 1));
    }

    int selected = -1;
    std::size_t nextGiven = 0;
    for (std::size_t k = 0; k < empty.size(); ++k) {
        if (mistakeAt.count(k) != 0) {
            const int cell = given[nextGiven++ * 7 % given.size()];
            const Latency l = ClickAndTime(x, window, DesignRect("Picture1", cell), text3);
            out.cells.push_back(l.ms);
            out.mistakes.push_back(l.ms);
            out.named.emplace_back(l.ms, "mistake on cell " + std::to_string(cell));
        }
        const int cell = empty[k];
        const int tile = problem.solution[static_cast<std::size_t>(cell)] - 1;
        if (tile != selected) {
            out.tiles.push_back(ClickAndTime(x, window, DesignRect("Picture2", tile), text3).ms);
            selected = tile;
        }
        out.cells.push_back(ClickAndTime(x, window, DesignRect("Picture1", cell), text3).ms);
        const bool completing = out.whole && k + 1 == empty.size();
        out.named.emplace_back(out.cells.back(),
                               (completing ? "completing cell " : "cell ") + std::to_string(cell));
    }
    CloseAndWait(x, child, shown.window);
    return out;
}

// `games` games, each in a fresh process, so that every one pays for its first glyphs and
// first beep. One game's 99th percentile is its slowest click, which a single hiccup of a shared
// machine decides; the goal is judged on the median of the games' 99th percentiles.
int Respond(const std::string& game, int games, int mistakes, int cellLimit) {
    // One connection for all games: an X server resets when its last client leaves.
    XDisplay x;
    GameLatencies all;
    std::vector<double> p99s;
    for (int g = 0; g < games; ++g) {
        GameLatencies one = PlayGame(x, game, mistakes, cellLimit);
        p99s.push_back(Percentile(one.cells, 99));
        all.whole = one.whole;
        using Series = std::vector<double> GameLatencies::*;
        for (const Series v :
             {&GameLatencies::cells, &GameLatencies::mistakes, &GameLatencies::tiles}) {
            (all.*v).insert((all.*v).end(), (one.*v).begin(), (one.*v).end());
        }
        for (auto& [ms, what] : one.named) {
            all.named.emplace_back(ms, "game " + std::to_string(g + 1) + " " + what);
        }
    }
    std::printf("| clicks (ms from release to drawn), %d game%s | n | median | p90 | p99 | max |\n",
                games, games == 1 ? "" : "s");
    std::printf("|---|---:|---:|---:|---:|---:|\n");
    PrintLatencies(all.whole ? "board cell, whole game" : "board cell, part of a game", all.cells);
    PrintLatencies("of which mistakes (beep)", all.mistakes);
    PrintLatencies("palette tile", all.tiles);
    std::sort(all.named.begin(), all.named.end(), std::greater<>());
    std::printf("\nslowest board clicks:");
    for (std::size_t k = 0; k < std::min<std::size_t>(3, all.named.size()); ++k) {
        std::printf("%s %s %.2f ms", k == 0 ? "" : ",", all.named[k].second.c_str(),
                    all.named[k].first);
    }
    std::printf("\nboard-cell p99 of each game:");
    for (const double p : p99s) {
        std::printf(" %.2f", p);
    }
    std::printf(" ms\nboard-cell p99 (median of the games): %.2f ms   goal < 2 ms\n", Median(p99s));
    return 0;
}

int Usage() {
    std::fprintf(stderr,
                 "usage: norvane-bench startup GAME REFERENCE... [--rounds N] [--warmup N]\n"
                 "       norvane-bench instructions GAME REFERENCE...\n"
                 "       norvane-bench idle GAME REFERENCE [--seconds S]\n"
                 "       norvane-bench respond GAME [--games N] [--mistakes N] [--cells N]\n");
    return 2;
}

} // namespace
} // namespace norvane::bench

int main(int argc, char* argv[]) {
    using namespace norvane::bench;
    std::vector<std::string> args(argv + 1, argv + argc);
    std::map<std::string, double> options = {{"--rounds", 9}, {"--warmup", 1},   {"--seconds", 10},
                                             {"--games", 3},  {"--mistakes", 3}, {"--cells", -1}};
    std::vector<std::string> positional;
    for (std::size_t k = 0; k < args.size(); ++k) {
        if (options.count(args[k]) != 0 && k + 1 < args.size()) {
            options[args[k]] = std::stod(args[k + 1]);
            ++k;
        } else if (args[k].rfind("--", 0) == 0) {
            return Usage();
        } else {
            positional.push_back(args[k]);
        }
    }
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    try {
        if (positional.size() >= 3 && positional[0] == "startup") {
            return Startup(positional[1], {positional.begin() + 2, positional.end()},
                           static_cast<int>(options["--rounds"]),
                           static_cast<int>(options["--warmup"]));
        }
        if (positional.size() >= 3 && positional[0] == "instructions") {
            return Instructions(positional[1], {positional.begin() + 2, positional.end()});
        }
        if (positional.size() == 3 && positional[0] == "idle") {
            return Idle(positional[1], positional[2], options["--seconds"]);
        }
        if (positional.size() == 2 && positional[0] == "respond") {
            return Respond(positional[1], static_cast<int>(options["--games"]),
                           static_cast<int>(options["--mistakes"]),
                           static_cast<int>(options["--cells"]));
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "norvane-bench: %s\n", e.what());
        return 1;
    }
    return Usage();
}
