// The main search's move picker: hash move, winning captures, killers, quiet moves by
// history, then losing captures, generated lazily in phases. Also the evasion orderings
// and the stable sort that every ordering of the search uses.
#pragma once
#include "engine/search/searchContext.h"

// Where the picker stands, in the order it goes through them (in check: evasions alone).
enum class PickerPhase : int32_t {
    Evasions,          // the ordered evasion list
    HashMove,          // the table's move, tested for validity
    GenerateCaptures,  // captures and promotions to be generated and ordered
    Captures,          // winning and even captures; losing ones are put aside
    Killers,           // quiet killer moves, tested for validity
    Quiets,            // the other quiet moves by history
    Deferred,          // the losing captures, best exchange first
};

// What the thread that draws a move from a shared picker must still test before searching it.
enum class SharedMoveKind : int32_t {
    Evasion,       // legal already
    HashOrKiller,  // from another position: the validity test
    Generated,     // pseudo-legal: the legality test
};

constexpr uint32_t FullHistoryRatio = 16384;
constexpr Move KillerEnd = 4095;   // ends the picker's killer words
constexpr int DeferredCapacity = 64;

struct MovePicker {
    SearchContext* context;
    Move hashMove;
    Move killerWords[5];     // killers[ply][0..1], killers[ply - 2][0..1], KillerEnd
    PickerPhase phase;
    int32_t deferredCount;
    int32_t current;         // next index in the current list
    Move moves[MoveListCapacity];
    int16_t keys[MoveListCapacity];
    Move deferred[DeferredCapacity];
    int16_t deferredKeys[DeferredCapacity];
};

// Not a capture, en-passant capture or promotion (castling is quiet).
inline bool isQuietMove(const Board& board, Move move) {
    return board.squares[moveTo(move)] == NoPiece && (move & 0xF000) == 0;
}

// Ordering key of a capture or promotion: most valuable victim, then least valuable attacker.
int captureKey(const Board& board, Move move);

// Stable: higher keys first, equal keys keep their order. `count` entries of both lists.
void sortMovesByKey(Move* moves, int16_t* keys, int count);

// Prepares the picker; answers 1 when in check with at most one evasion, else 0.
int initPicker(SearchContext& context, MovePicker& picker, Move hashMove);
// Next move to search, 0 when exhausted. Moves are legal.
Move nextMove(MovePicker& picker);
// The cutoff record of the move just picked: hits * 16384 / tries when it came from the
// history-ordered quiet moves, else 16384. Asked only where late-move pruning can use it.
uint32_t pickedHistoryRatio(const MovePicker& picker, Move move);
// MP builds: the same order for a picker shared at a split point, called under the split
// point's lock. The costly tests are left to the caller, to run outside the lock, as `kind` says.
Move nextSharedMove(MovePicker& picker, SharedMoveKind& kind);

// Orders a 0-terminated evasion (or root) list: hash move, captures, killers, history.
void orderEvasions(SearchContext& context, Move* moves, int16_t* keys, Move hashMove);
// The quiescence search's simpler evasion order: captures first.
void orderQuiescenceEvasions(SearchContext& context, Move* moves);
