// The evaluation's interface, shared by the three styles; each build links exactly one.
#pragma once
#include <cstddef>

#include "engine/position/board.h"

// Builds the style's start-up tables (called once, after the castling tables).
void buildEvalTables();
// Empties the style's caches (position set-up).
void clearEvalCaches();
// The memory the style's caches take, in bytes (fixed at build time).
size_t evalCacheBytes();
// Static score in centipawns from the side to move's point of view; reads the board and the
// process-wide caches.
int evaluate(const Board& board);
// Starts fetching the cache entry that evaluate will read for a position with this key.
void prefetchEvaluation(uint64_t key);
// Active style only: per-search preparation from the root position's side to move and castling
// rights and whether the opponent is a computer. The root search calls it once before the first
// evaluate of every search, while no search thread runs, under
// `if constexpr (EvalStyle == Style::Active)` (other styles leave it undefined).
void evalSearchStart(int rootSide, int rootCastling, bool computerOpponent);
// Passive style only: the material on the board is a recognised draw, which the searches score
// 0 at every node (other styles leave it undefined).
bool isRecognisedDraw(const Board& board);
