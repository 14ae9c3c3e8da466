// The main search: fail-soft principal-variation alpha-beta in two functions, pvSearch for
// nodes with an open window and zeroWindowSearch for every other node.
#pragma once
#include "engine/position/board.h"
#include "engine/search/searchContext.h"

// Nodes this far from the root are evaluated statically (the killer table has 250 plies).
constexpr int MaxSearchPly = 248;

// Mate bounds from the distance to the root: mated here; at best mated at the next move
// (the side to move is not mated yet); at best mating with the next move.
inline int matedScore(const Board& board) { return board.ply - MateValue; }
inline int matedNextScore(const Board& board) { return board.ply - (MateValue - 2); }
inline int mateNextScore(const Board& board) { return (MateValue - 1) - board.ply; }

// Searches (beta - 1, beta): a result >= beta is a lower bound, below beta an upper bound.
// Writes the node's best line into pv (PvLineLength words).
int zeroWindowSearch(SearchContext& context, int beta, int depth, Move* pv);
// Searches (alpha, beta). parentCaptureExtended: the move that led here was extended as a capture.
int pvSearch(SearchContext& context, int alpha, int beta, int depth, Move* pv,
             int parentCaptureExtended);

// New depth of a move at a principal-variation node (also used by the root search).
struct MoveExtension {
    int newDepth;
    int childCaptureExtended;
    int checkHint;  // for makeMove: the gives-check answer, or -1 when it was not asked
};
MoveExtension pvExtension(const Board& board, Move move, int depth, int singleReply,
                          int parentCaptureExtended);

// Late-move reduction of a later move at a principal-variation node (also used by the
// parallel search's node-split workers): from the seventh move on; once a capture has been
// passed over, any kind of move. May clear reduceQuietsOnly.
bool reducesAtPvNode(const Board& board, Move move, int newDepth, int depth, int inCheck,
                     int movesSearched, bool& reduceQuietsOnly);

// Draw by the fifty-move rule or repetition at a search node.
bool isDrawAtNode(const SearchContext& context);
// The side to move, in check, has no evasion.
bool hasNoEvasion(const Board& board);
