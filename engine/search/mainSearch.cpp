// The main search: pvSearch and zeroWindowSearch with their pruning, reductions and
// extensions, and the store of their results in the transposition table.
#include "engine/search/mainSearch.h"

#include <type_traits>

#include "engine/eval/evaluate.h"
#include "engine/position/attacks.h"
#include "engine/position/drawRules.h"
#include "engine/position/legality.h"
#include "engine/position/makeMove.h"
#include "engine/position/moveGen.h"
#include "engine/search/childPrefetch.h"
#include "engine/search/movePicker.h"
#include "engine/search/parallelSearch.h"
#include "engine/search/pvLine.h"
#include "engine/search/quiescence.h"
#include "engine/search/searchStatistics.h"
#include "engine/search/searchStop.h"
#include "engine/search/transpositionTable.h"

// The search unwinds by longjmp across these frames.
static_assert(std::is_trivially_destructible_v<UndoRecord>);
static_assert(std::is_trivially_destructible_v<MovePicker>);
static_assert(std::is_trivially_destructible_v<MoveExtension>);
static_assert(std::is_trivially_destructible_v<HashHit>);

namespace {

constexpr int RazorMargin = 300;
constexpr int NullMoveReduction = 4;         // the null move searches depth - 4
constexpr int NullVerifyDepth = 6;           // from here a null-move cutoff is verified
constexpr int NullVerifyReduction = 5;       // verification searches depth - 5 (less 1 unless checking)
constexpr int CheckExtensionSee = -100;      // checks and captures at least this good are extended
constexpr int LateMovePruningDepth = 6;
constexpr uint32_t LateMovePruningRatio = 11469;  // divided by depth / 3 + 1
constexpr int FutilityDepth = 3;
constexpr int FutilityMarginDepth1 = 100;
constexpr int FutilityMarginPerDepth = 50;   // (depth + 4) * 50 at depths 2 and 3
constexpr int ReductionDepth = 3;
constexpr int ReductionMovesZeroWindow = 3;
constexpr int ReductionMovesPv = 6;
constexpr int IidDepth = 3;

// Quiescence entry from depth 0: the function for the side to move's check state.
int quiescenceFrom(SearchContext& context, int alpha, int beta, Move* pv) {
    return quiescenceByCheck[context.board.state.inCheck](context, alpha, beta, 0, pv);
}

bool isEndgameCapture(const Board& board, Move move) {
    int captured = board.squares[moveTo(move)];
    if (captured == NoPiece || pieceType(captured) == Pawn) return false;
    int a = board.pieceCount[0], b = board.pieceCount[1];
    return (a == 0 && b == 1) || (a == 1 && b == 0) || (a == 1 && b == 2) || (a == 2 && b == 1);
}

// Quiet moves searched before the cutoff move fail; the cutoff move succeeds.
void recordCutoff(SearchContext& context, const Move* searched, int failedCount, Move move) {
    for (int i = 0; i < failedCount; ++i) {
        if (isQuietMove(context.board, searched[i])) recordCutFailure(context, searched[i]);
    }
    recordCutSuccess(context, move);
}

// Zero-window cutoff by `move` (0 after a null-move verification without moves).
int zeroWindowCutoff(SearchContext& context, Move move, int best, int depth, const Move* searched,
                     int searchedCount) {
    Board& board = context.board;
    if (move != 0 && isQuietMove(board, move)) {
        updateKillersAndHistory(context, move, depth);
        recordCutoff(context, searched, searchedCount - 1, move);
    }
    storeHash(board.key, move, depth, BoundLower, scoreToHash(best, board.ply));
    return best;
}

// Verifies a null-move cutoff at depth > 5 with a reduced search of the real moves.
// Answers the best result, >= beta when a move confirms the cutoff (move in `cutMove`).
int verifyNullMove(SearchContext& context, UndoRecord& undo, Move hashMove, int beta, int depth,
                   Move* pv, Move& cutMove) {
    Board& board = context.board;
    MovePicker picker;
    initPicker(context, picker, hashMove);
    Move childPv[PvLineLength];
    int best = NoScore;
    cutMove = 0;
    while (Move move = nextMove(picker)) {
        prefetchChild(board, move);
        int checks = givesCheck(board, move) ? 1 : 0;
        int newDepth = depth - NullVerifyReduction;
        if (!(checks && see(board, move) >= CheckExtensionSee)) --newDepth;
        makeMove(context, undo, move, checks);
        int value = -zeroWindowSearch(context, 1 - beta, newDepth, childPv);
        unmakeMove(context, undo, move);
        if (value > best) {
            best = value;
            cutMove = move;
            setLine(pv, move, childPv);
            if (value >= beta) return value;
        }
    }
    if (best == NoScore) {
        cutMove = 0;
        return 0;  // no move at all: the position is a stalemate
    }
    return best;
}

}  // namespace

bool reducesAtPvNode(const Board& board, Move move, int newDepth, int depth, int inCheck,
                     int movesSearched, bool& reduceQuietsOnly) {
    if (inCheck || newDepth >= depth || movesSearched < ReductionMovesZeroWindow ||
        depth < ReductionDepth || isPassedPawnMove(board, move)) {
        return false;
    }
    if (reduceQuietsOnly) {
        if (!isQuietMove(board, move)) return false;
        reduceQuietsOnly = false;
    }
    return movesSearched >= ReductionMovesPv;
}

bool isDrawAtNode(const SearchContext& context) {
    if (isDrawBySearchRules(context)) return true;
    if constexpr (EvalStyle == Style::Passive) return isRecognisedDraw(context.board);
    return false;
}

bool hasNoEvasion(const Board& board) {
    Move evasions[MoveListCapacity];
    return generateEvasions(board, evasions) == evasions;
}

MoveExtension pvExtension(const Board& board, Move move, int depth, int singleReply,
                          int parentCaptureExtended) {
    if (isEndgameCapture(board, move) || singleReply) return {depth, 0, -1};
    int checks = givesCheck(board, move) ? 1 : 0;
    if (checks || isPassedPawnMove(board, move)) return {depth, 0, checks};
    if (board.squares[moveTo(move)] != NoPiece && !parentCaptureExtended &&
        see(board, move) >= CheckExtensionSee) {
        return {depth, 1, checks};
    }
    return {depth - 1, 0, checks};
}

int zeroWindowSearch(SearchContext& context, int beta, int depth, Move* pv) {
    Board& board = context.board;
    // Entry: depth limit, quiescence, the tick, draws, mate distance.
    pv[0] = 0;
    if (board.ply > MaxSearchPly) return evaluate(context.board);
    if (depth < 1) {
        context.quiescenceCheckThreshold = 0;
        return quiescenceFrom(context, beta - 1, beta, pv);
    }
    if constexpr (MultiThreaded) {
        checkStopAtNode(context);
    } else {
        checkSearchTick();
    }
    if (isDrawAtNode(context)) return 0;
    int mateBound = matedNextScore(board);
    if (mateBound >= beta) {
        if (board.state.inCheck && hasNoEvasion(board)) mateBound = matedScore(board);
        if (mateBound >= beta) return mateBound;
    }
    if (mateNextScore(board) < beta) return mateNextScore(board);

    // Transposition table: a bound of enough depth ends the node.
    Move hashMove = 0;
    HashHit hit;
    if (probeHash(board.key, hit)) {
        hashMove = hit.move;
        int score;
        if (hashCutsZeroWindow(hit, depth, beta, board.ply, score)) return score;
    }

    // The null move's child is known now: its entries are fetched while this node razors.
    int inCheck = board.state.inCheck;
    bool tryNullMove = depth >= 2 && !inCheck && beta >= -MateThreshold && beta <= MateThreshold &&
                       board.pieceCount[board.sideToMove] >= 1;
    if (tryNullMove) {
        const uint64_t nullKey = keyAfterNull(board);
        prefetchEvaluation(nullKey);
        if (depth - NullMoveReduction >= 1) prefetchHash(nullKey);
    }

    UndoRecord undo;
    saveState(context, undo);
    Move searched[MoveListCapacity];
    int searchedCount = 0;
    Move childPv[PvLineLength];

    // Razoring: at depth 1 a position far below beta is left to the quiescence search.
    // The static value is kept for the futility test below.
    int staticValue = NoScore;
    if (depth == 1) {
        staticValue = evaluate(context.board);
        if (staticValue < beta - RazorMargin) {
            int value = quiescenceFrom(context, beta - 1, beta, pv);
            if (value < beta) return value;
        }
    }

    // Null move: if passing still reaches beta, so will a real move (not in pawn
    // endings, where zugzwang is common). Deep cutoffs are verified by a reduced search.
    if (tryNullMove) {
        makeNull(context);
        int value = -zeroWindowSearch(context, 1 - beta, depth - NullMoveReduction, childPv);
        unmakeNull(context, undo);
        if (value >= beta) {
            if (depth < NullVerifyDepth) {
                int bounded = value < MateThreshold ? value : MateThreshold;
                storeHash(board.key, 0, depth, BoundLower, bounded);
                return bounded;
            }
            Move cutMove = 0;
            int verified = verifyNullMove(context, undo, hashMove, beta, depth, pv, cutMove);
            if (verified >= beta) {
                searched[0] = cutMove;
                return zeroWindowCutoff(context, cutMove, verified, depth, searched, 1);
            }
            pv[0] = 0;
        }
    }

    // The move loop.
    MovePicker picker;
    int singleReply = initPicker(context, picker, hashMove);
    int best = NoScore;
    int futilityValue = NoScore;
    bool futilityComputed = false;
    bool reduceQuietsOnly = true;
    while (Move move = nextMove(picker)) {
        prefetchChild(board, move);
        int newDepth = depth;
        int checkHint = -1;
        if (!singleReply) {
            checkHint = givesCheck(board, move) ? 1 : 0;
            if (!(checkHint && see(board, move) >= CheckExtensionSee)) newDepth = depth - 1;
        }
        bool extended = newDepth == depth;
        bool passed = !extended && !inCheck && isPassedPawnMove(board, move);

        // Late-move pruning: quiet moves with a poor cutoff record, late in the list.
        if (!inCheck && !extended && depth <= LateMovePruningDepth && searchedCount >= depth + 1 && !passed &&
            pickedHistoryRatio(picker, move) < LateMovePruningRatio / uint32_t(depth / 3 + 1)) {
            continue;
        }
        // Futility: a quiet move cannot lift a static value this far below beta.
        if (depth <= FutilityDepth && !inCheck && !extended && isQuietMove(board, move) && !passed) {
            if (!futilityComputed) {
                int margin = depth == 1 ? FutilityMarginDepth1 : (depth + 4) * FutilityMarginPerDepth;
                if (staticValue == NoScore) staticValue = evaluate(context.board);
                futilityValue = staticValue + margin;
                futilityComputed = true;
            }
            if (futilityValue < beta) {
                if (futilityValue > best) {
                    best = futilityValue;
                    pv[0] = 0;
                }
                continue;
            }
        }
        // Late-move reduction: after three moves, one ply less; once a capture has
        // been reduced past, every later move may be.
        bool reduced = false;
        if (!inCheck && !extended && searchedCount >= ReductionMovesZeroWindow &&
            depth >= ReductionDepth && !passed) {
            if (!reduceQuietsOnly) {
                reduced = true;
            } else if (isQuietMove(board, move)) {
                reduceQuietsOnly = false;
                reduced = true;
            }
        }
        makeMove(context, undo, move, checkHint);
        int value = -zeroWindowSearch(context, 1 - beta, reduced ? newDepth - 1 : newDepth, childPv);
        if (reduced && value >= beta) value = -zeroWindowSearch(context, 1 - beta, newDepth, childPv);
        unmakeMove(context, undo, move);
        searched[searchedCount++] = move;
        if (value > best) {
            best = value;
            setLine(pv, move, childPv);
            if (value >= beta) return zeroWindowCutoff(context, move, best, depth, searched, searchedCount);
        }
    }

    // No cutoff: mate, stalemate, or an upper bound.
    if (best == NoScore) return inCheck ? matedScore(board) : 0;
    storeHash(board.key, 0, depth, BoundUpper, scoreToHash(best, board.ply));
    return best;
}

int pvSearch(SearchContext& context, int alpha, int beta, int depth, Move* pv,
             int parentCaptureExtended) {
    Board& board = context.board;
    // Entry: depth limit, quiescence, draws, mate distance.
    pv[0] = 0;
    if (board.ply > MaxSearchPly) return evaluate(context.board);
    if (depth <= 0) {
        context.quiescenceCheckThreshold = -1;
        return quiescenceFrom(context, alpha, beta, pv);
    }
    if (isDrawAtNode(context)) return 0;
    int mateBound = matedNextScore(board);
    if (mateBound > alpha) {
        if (board.state.inCheck && hasNoEvasion(board)) mateBound = matedScore(board);
        if (mateBound > alpha) {
            alpha = mateBound;
            if (mateBound >= beta) return mateBound;
        }
    }
    int mateLimit = mateNextScore(board);
    if (mateLimit < beta) {
        beta = mateLimit;
        if (alpha >= mateLimit) return mateLimit;
    }
    int alphaEntry = alpha;

    // The table gives only the move at principal-variation nodes.
    Move hashMove = 0;
    HashHit hit;
    if (probeHash(board.key, hit)) hashMove = hit.move;

    UndoRecord undo;
    saveState(context, undo);
    Move childPv[PvLineLength];

    // Internal iterative deepening: a shallow search supplies the first move.
    if (depth >= IidDepth && hashMove == 0) {
        int value = pvSearch(context, alpha, beta, depth / 2, childPv, 0);
        if (value <= alpha) pvSearch(context, -MateValue, beta, depth / 2, childPv, 0);
        hashMove = childPv[0];
    }

    // The move loop.
    MovePicker picker;
    int singleReply = initPicker(context, picker, hashMove);
    int inCheck = board.state.inCheck;
    bool reduceQuietsOnly = true;
    Move searched[MoveListCapacity];
    int searchedCount = 0;
    int best = NoScore;
    Move bestMove = 0;
    while (Move move = nextMove(picker)) {
        prefetchChild(board, move);
        MoveExtension extension = pvExtension(board, move, depth, singleReply, parentCaptureExtended);
        int newDepth = extension.newDepth;
        bool reduced = reducesAtPvNode(board, move, newDepth, depth, inCheck, searchedCount,
                                       reduceQuietsOnly);
        int searchDepth = reduced ? newDepth - 1 : newDepth;
        makeMove(context, undo, move, extension.checkHint);
        int value;
        if (best == NoScore) {
            value = -pvSearch(context, -beta, -alpha, searchDepth, childPv, extension.childCaptureExtended);
        } else {
            value = -zeroWindowSearch(context, -alpha, searchDepth, childPv);
            if (value > alpha) {
                value = -pvSearch(context, -beta, -alpha, searchDepth, childPv,
                                  extension.childCaptureExtended);
            }
        }
        if (reduced && value >= beta) {
            value = -pvSearch(context, -beta, -alpha, newDepth, childPv, extension.childCaptureExtended);
        }
        unmakeMove(context, undo, move);
        searched[searchedCount++] = move;
        if (value > best) {
            best = value;
            setLine(pv, move, childPv);
            if (value > alpha) {
                bestMove = move;
                alpha = value;
                if (value >= beta) break;
            }
        }
        // MP builds: once a move has raised alpha, idle threads may share the rest.
        if constexpr (MultiThreaded) {
            if (bestMove != 0 && depth >= SplitMinDepth && splitNodesAllowed(context) && anyThreadIdle()) {
                NodeToShare node{&picker, pv,    searched, searchedCount, best, bestMove,
                                 alpha,   beta,  depth,    parentCaptureExtended,
                                 reduceQuietsOnly,        singleReply};
                if (trySplitNode(context, node)) {
                    best = node.best;
                    bestMove = node.bestMove;
                    break;
                }
            }
        }
    }

    // Mate or stalemate; otherwise statistics and the store.
    if (best == NoScore) return inCheck ? matedScore(board) : 0;
    if (bestMove != 0 && isQuietMove(board, bestMove)) {
        updateKillersAndHistory(context, bestMove, depth);
        if (best >= beta) recordCutoff(context, searched, searchedCount - 1, bestMove);
    }
    int bound = best >= beta ? BoundLower : best > alphaEntry ? BoundExact : BoundUpper;
    storeHash(board.key, bestMove, depth, bound, scoreToHash(best, board.ply));
    return best;
}
