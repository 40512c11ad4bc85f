// Micro-benchmarks of the rules the window runs on every click and every second, so that a change
// that makes one of them slow shows up in numbers. Each one starts from the state the window has
// after a set-up of problem 1.
#include "norvane/problems.h"
#include "norvane/rules.h"

#include <benchmark/benchmark.h>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace norvane;

FormState SetUp(int problem) {
    FormState s = MakeFormState();
    OpenWindow(s);
    s.Text1 = std::to_string(problem);
    SetUpProblem(s);
    return s;
}

// Text1 "1" and "2" lay out a problem; any other number only resets the attempt.
void BM_SetUpProblem(benchmark::State& state) {
    FormState s = SetUp(1);
    s.Text1 = std::to_string(state.range(0));
    for (auto _ : state) {
        benchmark::DoNotOptimize(SetUpProblem(s));
    }
}
BENCHMARK(BM_SetUpProblem)->Arg(1)->Arg(2)->Arg(3);

// Correct placements, cell after cell until the board is full (the last one announces the
// time), then again from the set-up. Includes the palette press and click that pick the tile.
void BM_ClickCell_Place(benchmark::State& state) {
    const FormState start = SetUp(1);
    std::vector<std::pair<int, int>> moves; // cell, tile
    for (int i = 0; i < CellCount; ++i) {
        if (Problems[0].givens[static_cast<std::size_t>(i)] == 0) {
            moves.emplace_back(i, Problems[0].solution[static_cast<std::size_t>(i)] - 1);
        }
    }
    FormState s = start;
    std::size_t next = 0;
    for (auto _ : state) {
        if (next == moves.size()) {
            s = start;
            next = 0;
        }
        const auto [cell, tile] = moves[next++];
        PressTile(s, tile);
        ClickTile(s, tile);
        benchmark::DoNotOptimize(ClickCell(s, cell));
    }
}
BENCHMARK(BM_ClickCell_Place);

// A click on an occupied cell: a mistake with its beep, nine in a row, then a fresh attempt.
void BM_ClickCell_Mistake(benchmark::State& state) {
    const FormState start = SetUp(1);
    int given = 0;
    while (Problems[0].givens[static_cast<std::size_t>(given)] == 0) {
        ++given;
    }
    FormState s = start;
    for (auto _ : state) {
        if (s.MistakeCount == MaxMistakes - 1) {
            s = start;
        }
        benchmark::DoNotOptimize(ClickCell(s, given));
    }
}
BENCHMARK(BM_ClickCell_Mistake);

// One second of the running clock.
void BM_Tick(benchmark::State& state) {
    FormState s = SetUp(1);
    for (auto _ : state) {
        if (s.ElapsedSeconds >= 32000) {
            s.ElapsedSeconds = 0; // stay on the path of a counting clock
        }
        benchmark::DoNotOptimize(Tick(s));
    }
}
BENCHMARK(BM_Tick);

} // namespace

BENCHMARK_MAIN();
