// The main search's move picker and the evasion orderings.
#include "engine/search/movePicker.h"

#include "engine/position/attacks.h"
#include "engine/position/legality.h"
#include "engine/position/moveGen.h"
#include "engine/search/childPrefetch.h"
#include "engine/search/searchStatistics.h"

namespace {

// Keys of the evasion ordering, highest first.
constexpr int HashMoveKey = 32767;
// The bases leave room for captureKey on top: a pawn taking a queen gives 32703 + 39 = 32742,
// above the killers, below the hash move and still within int16_t.
constexpr int GoodCaptureBase = 32703;
constexpr int BadCaptureBase = 28479;
// The values are not in index order: the first killer from two plies back (32641) outranks this
// ply's second killer (32640). The phased picker, out of check, tries them in plain index order.
constexpr int KillerKey[4] = {32642, 32640, 32641, 32639};  // ply [0], [1], ply - 2 [0], [1]
constexpr int HistoryKeyBase = 4092;
// Equals GoodCaptureBase + 7, the key of a pawn taking a pawn.
constexpr int QuiescenceEnPassantKey = 32710;

// Type taken by a capture; 0 for en passant and for a promotion onto an empty square.
int capturedType(const Board& board, Move move) { return pieceType(board.squares[moveTo(move)]); }
int moverType(const Board& board, Move move) { return pieceType(board.squares[moveFrom(move)]); }

// Capture keys for the evasion orderings: a capture of a lesser piece that loses material
// drops below the killers and quiet moves.
int evasionCaptureKey(const Board& board, Move move) {
    // The exchange is worked out just for a lesser victim. Type 4 taking type 2 has captureKey 8 *
    // 2 - 4 = 12, so it gets 32715 when the exchange holds and 28491 when it loses.
    if (capturedType(board, move) < moverType(board, move) && see(board, move) < 0) {
        return captureKey(board, move) + BadCaptureBase;
    }
    return captureKey(board, move) + GoodCaptureBase;
}

int listLength(const Move* moves) {
    int count = 0;
    while (moves[count] != 0) ++count;
    return count;
}

// killers[ply][0..1], killers[ply - 2][0..1] (0 below ply 3), then KillerEnd.
void fillKillerWords(const SearchContext& context, Move* words) {
    int ply = context.board.ply;
    // Plies past the killer table (the driver's continuation search) see no killers.
    bool here = ply < KillerPlies;
    // Two plies back the same side was to move, so its killers may fit here too; the first row
    // read this way is killers[1], at ply 3.
    bool twoBack = here && ply >= 3;
    words[0] = here ? context.killers[ply][0] : 0;
    words[1] = here ? context.killers[ply][1] : 0;
    words[2] = twoBack ? context.killers[ply - 2][0] : 0;
    words[3] = twoBack ? context.killers[ply - 2][1] : 0;
    // An empty killer slot is 0, so 0 cannot end the list; a separate end word lets the picker
    // step over empty slots.
    words[4] = KillerEnd;
}

bool isKillerWord(const MovePicker& picker, Move move) {
    for (int i = 0; i < 4; ++i) {
        if (picker.killerWords[i] == move) return true;
    }
    return false;
}

void generateCapturePhase(MovePicker& picker) {
    const Board& board = picker.context->board;
    Move* end = generateCaptures(board, picker.moves);
    int count = 0;
    for (Move* move = picker.moves; move != end; ++move) {
        // The hash move has had its turn in the earlier phase. Dropping it compacts the list in
        // place, which works because count never passes the read position.
        if (*move == picker.hashMove) continue;
        picker.moves[count] = *move;
        picker.keys[count] = int16_t(captureKey(board, *move));
        // The children's evaluation entries are fetched together, while the captures are ordered.
        prefetchChildEvaluation(board, *move);
        ++count;
    }
    // The picking loop stops at this 0, not at a count; the sort covers count entries and leaves
    // it in place.
    picker.moves[count] = 0;
    sortMovesByKey(picker.moves, picker.keys, count);
    picker.deferredCount = 0;
    picker.current = 0;
    picker.phase = PickerPhase::Captures;
}

void generateQuietPhase(MovePicker& picker) {
    const SearchContext& context = *picker.context;
    Move* end = generateQuiet(context.board, picker.moves);
    int count = 0;
    for (Move* move = picker.moves; move != end; ++move) {
        // Killers were offered in the phase before, so they are left out here or they would be
        // searched twice.
        if (*move == picker.hashMove || isKillerWord(picker, *move)) continue;
        picker.moves[count] = *move;
        picker.keys[count] = int16_t(context.history[historyIndex(context.board, *move)]);
        ++count;
    }
    picker.moves[count] = 0;
    sortMovesByKey(picker.moves, picker.keys, count);
    picker.current = 0;
    picker.phase = PickerPhase::Quiets;
}

// A capture that gives up material by exchange: searched last, after the quiet moves.
bool isLosingCapture(const Board& board, Move move, int& exchange) {
    // Taking something worth at least the mover cannot lose material, so the exchange is not
    // computed and `exchange` stays as the caller set it.
    if (pieceValue[board.squares[moveTo(move)]] >= pieceValue[board.squares[moveFrom(move)]]) {
        return false;
    }
    exchange = see(board, move);
    return exchange < 0;
}

// The picker's phases. Shared: a split point's picker, which makes no validity or legality
// test and reports in `kind` which one the move still needs.
template <bool Shared>
Move pickNext(MovePicker& picker, SharedMoveKind& kind) {
    const Board& board = picker.context->board;
    // Resumes at the phase saved by the last call. The fallthroughs let one call cross several
    // phases until a move turns up, so 0 means that nothing is left.
    switch (picker.phase) {
    case PickerPhase::Evasions:
        kind = SharedMoveKind::Evasion;
        if (picker.moves[picker.current] == 0) return 0;
        return picker.moves[picker.current++];
    case PickerPhase::HashMove:
        // Advanced before returning, so the hash move is offered once and captures are generated
        // only if the search comes back for another move. A cutoff by the hash move saves that
        // work.
        picker.phase = PickerPhase::GenerateCaptures;
        if (Shared ? picker.hashMove != 0 : isValidMove(board, picker.hashMove)) {
            kind = SharedMoveKind::HashOrKiller;
            return picker.hashMove;
        }
        [[fallthrough]];
    case PickerPhase::GenerateCaptures:
        generateCapturePhase(picker);
        [[fallthrough]];
    case PickerPhase::Captures:
        while (Move move = picker.moves[picker.current]) {
            ++picker.current;
            if (!Shared && !isLegal(board, move)) continue;
            int exchange = 0;
            // When the deferred list is full, a losing capture is returned at once in its capture
            // order instead of being dropped.
            if (isLosingCapture(board, move, exchange) && picker.deferredCount < DeferredCapacity) {
                picker.deferred[picker.deferredCount] = move;
                picker.deferredKeys[picker.deferredCount] = int16_t(exchange);
                ++picker.deferredCount;
                continue;
            }
            kind = SharedMoveKind::Generated;
            return move;
        }
        picker.phase = PickerPhase::Killers;
        // The same index now walks killerWords, and later the quiet and deferred lists; each
        // change of list must restart it at 0.
        picker.current = 0;
        [[fallthrough]];
    case PickerPhase::Killers:
        while (picker.killerWords[picker.current] != KillerEnd) {
            Move move = picker.killerWords[picker.current++];
            // A killer comes from another position: its target may now be occupied, which makes it
            // a capture that the earlier phase has handled. This cheap test comes before the full
            // validity test.
            if (move == 0 || move == picker.hashMove || !isQuietMove(board, move)) continue;
            if (!Shared && !isValidMove(board, move)) continue;
            kind = SharedMoveKind::HashOrKiller;
            return move;
        }
        // Overwrites the capture list in picker.moves, which is used up by now; the losing
        // captures survive in their own array.
        generateQuietPhase(picker);
        [[fallthrough]];
    case PickerPhase::Quiets:
        while (Move move = picker.moves[picker.current]) {
            ++picker.current;
            if (!Shared && !isLegal(board, move)) continue;
            kind = SharedMoveKind::Generated;
            return move;
        }
        // Sorted only when reached, so an earlier cutoff avoids the cost. The keys are exchange
        // results: -1 comes before -3.
        sortMovesByKey(picker.deferred, picker.deferredKeys, picker.deferredCount);
        picker.current = 0;
        picker.phase = PickerPhase::Deferred;
        [[fallthrough]];
    case PickerPhase::Deferred:
        if (picker.current >= picker.deferredCount) return 0;
        // An unshared picker tested legality before deferring the move; a shared one did not, so
        // the caller is told to.
        kind = SharedMoveKind::Generated;
        return picker.deferred[picker.current++];
    }
    return 0;
}

}  // namespace

int captureKey(const Board& board, Move move) {
    // The target square is empty, so without this case the move would be keyed as a promotion. 7
    // is 8 * 1 - 1, pawn takes pawn.
    if (isEnPassant(move)) return 7;
    int captured = capturedType(board, move);
    // The factor 8 exceeds any difference between attackers, so the victim decides first: pawn
    // takes queen 39, queen takes queen 35, queen takes pawn 3. A promotion that captures is keyed
    // by its victim alone.
    if (captured != NoPiece) return 8 * captured - moverType(board, move);
    return 8 * movePromotion(move) - 1;
}

void sortMovesByKey(Move* moves, int16_t* keys, int count) {
    // Insertion from the end: each entry slides right past the entries of strictly greater key.
    for (int i = count - 2; i >= 0; --i) {
        Move move = moves[i];
        int16_t key = keys[i];
        int j = i;
        // The strict comparison keeps the sort stable: with keys 3, 7, 7 the 3 slides past both,
        // while the first 7 stays ahead of the second.
        while (j + 1 < count && keys[j + 1] > key) {
            moves[j] = moves[j + 1];
            keys[j] = keys[j + 1];
            ++j;
        }
        moves[j] = move;
        keys[j] = key;
    }
}

int initPicker(SearchContext& context, MovePicker& picker, Move hashMove) {
    picker.context = &context;
    picker.hashMove = hashMove;
    fillKillerWords(context, picker.killerWords);
    picker.deferredCount = 0;
    picker.current = 0;
    if (!context.board.state.inCheck) {
        picker.phase = PickerPhase::HashMove;
        return 0;
    }
    Move* end = generateEvasions(context.board, picker.moves);
    // No evasion at all also answers 1; the first nextMove then returns 0.
    int singleReply = end - picker.moves <= 1 ? 1 : 0;
    orderEvasions(context, picker.moves, picker.keys, hashMove);
    picker.phase = PickerPhase::Evasions;
    return singleReply;
}

// Looks at the picker's phase, not at where `move` came from, so it must be asked before the next
// move is drawn.
uint32_t pickedHistoryRatio(const MovePicker& picker, Move move) {
    // The picker leaves the quiet phase only once its list is used up.
    return picker.phase == PickerPhase::Quiets ? historyRatioOf(*picker.context, move) : FullHistoryRatio;
}

Move nextMove(MovePicker& picker) {
    SharedMoveKind kind;
    return pickNext<false>(picker, kind);
}

Move nextSharedMove(MovePicker& picker, SharedMoveKind& kind) {
    if constexpr (MultiThreaded) return pickNext<true>(picker, kind);
    return 0;  // SP builds share no picker
}

void orderEvasions(SearchContext& context, Move* moves, int16_t* keys, Move hashMove) {
    int count = listLength(moves);
    // A list of one or none is left as it is, with keys unwritten.
    if (count < 2) return;
    const Board& board = context.board;
    Move killers[5];
    fillKillerWords(context, killers);
    for (int i = 0; i < count; ++i) {
        Move move = moves[i];
        int key;
        if (move == hashMove) {
            key = HashMoveKey;
        } else if (!isQuietMove(board, move)) {
            // Comes before the killer tests, so a killer that captures in this position is ranked
            // as a capture.
            key = evasionCaptureKey(board, move);
        } else if (move == killers[0]) {
            key = KillerKey[0];
        } else if (move == killers[1]) {
            key = KillerKey[1];
        } else if (move == killers[2]) {
            key = KillerKey[2];
        } else if (move == killers[3]) {
            key = KillerKey[3];
        } else {
            key = context.history[historyIndex(board, move)] + HistoryKeyBase;
        }
        keys[i] = int16_t(key);
    }
    sortMovesByKey(moves, keys, count);
}

void orderQuiescenceEvasions(SearchContext& context, Move* moves) {
    int count = listLength(moves);
    if (count < 2) return;
    const Board& board = context.board;
    int16_t keys[MoveListCapacity];
    for (int i = 0; i < count; ++i) {
        Move move = moves[i];
        // Quiet evasions share one key, and the stable sort keeps them in generation order;
        // neither history nor killers are consulted.
        int key = HistoryKeyBase;
        // Handled apart because evasionCaptureKey would see an empty target, type 0, and run the
        // exchange evaluation.
        if (isEnPassant(move)) {
            key = QuiescenceEnPassantKey;
        } else if (!isQuietMove(board, move)) {
            key = evasionCaptureKey(board, move);
        }
        keys[i] = int16_t(key);
    }
    sortMovesByKey(moves, keys, count);
}
