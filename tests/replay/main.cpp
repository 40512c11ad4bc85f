/*
 * Replays a script from standard input, reporting errors on standard error.
 */
#include "replay.h"

#include <iostream>

int main() {
    std::ios::sync_with_stdio(false);
    return norvane::replay::Run(std::cin, std::cout, std::cerr);
}
