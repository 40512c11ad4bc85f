#include "norvane/problems.h"

#include <array>
#include <gtest/gtest.h>

namespace norvane {
namespace {

int Row(int i) {
    return i / 9;
}
int Col(int i) {
    return i % 9;
}
int Block(int i) {
    return (Row(i) / 3) * 3 + Col(i) / 3;
}

bool SameUnit(int a, int b) {
    return Row(a) == Row(b) || Col(a) == Col(b) || Block(a) == Block(b);
}

// Counts the completions of a grid (0 = empty), stopping at `limit`.
int CountCompletions(Grid& g, int limit) {
    int cell = -1;
    for (int i = 0; i < 81; ++i) {
        if (g[i] == 0) {
            cell = i;
            break;
        }
    }
    if (cell < 0) {
        return 1;
    }
    int found = 0;
    for (std::uint8_t v = 1; v <= 9 && found < limit; ++v) {
        bool fits = true;
        for (int k = 0; k < 81 && fits; ++k) {
            fits = !(k != cell && g[k] == v && SameUnit(k, cell));
        }
        if (fits) {
            g[cell] = v;
            found += CountCompletions(g, limit - found);
            g[cell] = 0;
        }
    }
    return found;
}

class BuiltInProblem : public ::testing::TestWithParam<int> {
protected:
    const Problem& problem() const { return Problems[GetParam() - 1]; }
};

TEST_P(BuiltInProblem, SolutionHasEveryValueOnceInEachRowColumnAndBlock) {
    const Grid& sol = problem().solution;
    for (int a = 0; a < 81; ++a) {
        ASSERT_GE(sol[a], 1);
        ASSERT_LE(sol[a], 9);
        for (int b = a + 1; b < 81; ++b) {
            if (SameUnit(a, b)) {
                EXPECT_NE(sol[a], sol[b]) << "cells " << a << " and " << b;
            }
        }
    }
}

TEST_P(BuiltInProblem, GivensAgreeWithTheSolutionAndHaveExactlyOneCompletion) {
    int givens = 0;
    for (int i = 0; i < 81; ++i) {
        if (problem().givens[i] != 0) {
            ++givens;
            EXPECT_EQ(problem().givens[i], problem().solution[i]) << "cell " << i;
        }
    }
    EXPECT_EQ(givens, GetParam() == 1 ? 24 : 26);
    Grid g = problem().givens;
    EXPECT_EQ(CountCompletions(g, 2), 1);
}

INSTANTIATE_TEST_SUITE_P(Problems, BuiltInProblem, ::testing::Values(1, 2));

TEST(BuiltInProblems, SpotChecksAgainstThePrintedGrids) {
    // First and last row of each grid, as printed.
    const std::array<std::uint8_t, 9> p1first = {5, 2, 8, 7, 3, 4, 9, 1, 6};
    const std::array<std::uint8_t, 9> p2last = {1, 7, 3, 2, 8, 9, 5, 4, 6};
    for (int c = 0; c < 9; ++c) {
        EXPECT_EQ(Problems[0].solution[c], p1first[c]);
        EXPECT_EQ(Problems[1].solution[72 + c], p2last[c]);
    }
    EXPECT_EQ(Problems[0].givens[80], 1);
    EXPECT_EQ(Problems[1].givens[77], 9);
}

} // namespace
} // namespace norvane
