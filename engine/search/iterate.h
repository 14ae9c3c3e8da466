// Iterative deepening and the root search: one search of the game position, deepening a ply
// per iteration under an aspiration window around the last score.
#pragma once
#include "engine/search/searchContext.h"

constexpr int RootMoveCapacity = MoveListCapacity;
constexpr int AspirationWindow = 40;

extern Move rootMoves[RootMoveCapacity];     // the running search's root moves, 0-terminated
extern int16_t rootKeys[RootMoveCapacity];   // their scores from the last iteration
extern SearchContext* rootContext;
extern int singleReplyRoot;                  // in check with at most one root move
extern uint64_t lastSearchNodes;             // moves made by the last search

// Moves made by the running search so far (by the last one between searches). MP builds count
// the root context, which a helper's moves reach when it leaves its split point.
uint64_t searchNodes();

// Searches the root context's position over `moves` until the time rules, input, the depth
// limit or an abort stop it. The board is the same afterwards; the statistics carry over.
void iterate(SearchContext& root, const Move* moves, int count);
// One iteration at `depth` over rootMoves; reorders them by score.
void rootSearch(SearchContext& root, int depth);
