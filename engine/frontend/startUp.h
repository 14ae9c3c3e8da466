// The engine's one start-up sequence, used by the programs, the tools and the tests.
#pragma once

// Builds, in this order: the attack, line and mask tables; the Zobrist keys (after which the
// random generator is reseeded from the tick count); the castling masks and keys; a
// transposition table of 2^(hashsize + 15) slots (hashsize already clamped to 1..12), replacing
// any earlier one; the evaluation tables of the build's style.
void startUp(int hashsize);
