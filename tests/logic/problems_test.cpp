/*
 * Validates the built-in problems 1 and 2. Each solution must hold every value once per row,
 * column and 3×3 block. The givens must agree with the solution and admit exactly one completion,
 * which the backtracking CountCompletions proves.
 */
#include "norvane/form_state.h"
#include "norvane/problems.h"

#include <gtest/gtest.h>

namespace norvane {
namespace {

// Blocks are numbered 0..8 row-major: row 4, column 7 gives (4/3)*3 + 7/3 = 5.
int Block(int i) {
    return (CellRow(i) / 3) * 3 + CellColumn(i) / 3;
}

bool SameUnit(int a, int b) {
    return CellRow(a) == CellRow(b) || CellColumn(a) == CellColumn(b) || Block(a) == Block(b);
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
    // Each recursive call gets only the remaining budget and the loop stops once found reaches
    // limit, so a limit of 2 stops at the second completion seen.
    for (std::uint8_t v = 1; v <= 9 && found < limit; ++v) {
        bool fits = true;
        for (int k = 0; k < 81 && fits; ++k) {
            fits = !(k != cell && g[k] == v && SameUnit(k, cell));
        }
        if (fits) {
            g[cell] = v;
            found += CountCompletions(g, limit - found);
            // Restoring 0 after each try leaves g as it came in.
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
    for (int i = 0; i < 81; ++i) {
        if (problem().givens[i] != 0) {
            EXPECT_EQ(problem().givens[i], problem().solution[i]) << "cell " << i;
        }
    }
    Grid g = problem().givens;
    // A limit of 2 is enough to tell one completion from several.
    EXPECT_EQ(CountCompletions(g, 2), 1);
}

INSTANTIATE_TEST_SUITE_P(Problems, BuiltInProblem, ::testing::Values(1, 2));

} // namespace
} // namespace norvane
