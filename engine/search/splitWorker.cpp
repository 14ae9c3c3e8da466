// The two jobs of the parallel search. A worker takes moves from its split point one at a
// time under the split point's lock, searches each in its own context without the lock, and
// merges what it found before it takes the next.
#include "engine/search/splitWorker.h"

#include <csetjmp>
#include <cstring>
#include <type_traits>

#include "engine/position/legality.h"
#include "engine/position/makeMove.h"
#include "engine/search/iterate.h"
#include "engine/search/mainSearch.h"
#include "engine/search/movePicker.h"
#include "engine/search/parallelSearch.h"
#include "engine/search/pvLine.h"
#include "engine/search/rootResult.h"
#include "engine/search/searchProgress.h"
#include "engine/search/searchStop.h"

// A search abandoned in a pool context is cut back to its worker by longjmp across the frames
// of the search and of any split point it was master of.
static_assert(std::is_trivially_destructible_v<NodeToShare>);
static_assert(std::is_trivially_destructible_v<RootToShare>);
static_assert(std::is_trivially_destructible_v<MoveExtension>);
static_assert(std::is_trivially_destructible_v<UndoRecord>);

namespace {

bool isSet(const std::atomic<uint8_t>& flag) { return flag.load(std::memory_order_relaxed) != 0; }

// The position of the split node, as far as the search in `to` can reach back: the board,
// the check threshold, and the keys that repetition detection may compare with.
void copyPosition(SearchContext& to, const SearchContext& from) {
    to.board = from.board;
    to.quiescenceCheckThreshold = from.quiescenceCheckThreshold;
    int last = from.board.positionIndex < KeyHistorySize ? from.board.positionIndex : KeyHistorySize;
    int first = last - from.board.state.halfmoveClock;
    if (first < 0) first = 0;
    if (last > first) {
        std::memcpy(&to.keyHistory[first], &from.keyHistory[first], sizeof(uint64_t) * (last - first));
    }
}

// Killers, history and cutoff counters, wholesale (under the split point's lock).
void copyStatistics(SearchContext& to, const SearchContext& from) {
    std::memcpy(to.killers, from.killers, sizeof to.killers);
    std::memcpy(to.history, from.history, sizeof to.history);
    std::memcpy(to.cutStats, from.cutStats, sizeof to.cutStats);
}

// What a node-split worker keeps between two looks at the split point.
struct NodeWork {
    int best;          // best score seen here, or the split point's when it took the move
    int alpha;
    Move bestMove;     // 0 until a move searched here scored above best
    Move alphaMove;    // the move that last raised alpha here (the split point's at first)
    Move lastSearched; // searched here and not yet entered in the searched list
    bool statisticsFresh;
};

void searchSharedMoves(SearchContext& context) {
    SearchContext& master = *context.thread.owner;
    SplitPoint& sp = master.thread.split;
    Board& board = context.board;

    acquireSpinLock(sp.spLock);
    NodeWork work{sp.spBest, sp.spAlpha, 0, sp.spBestMove, 0, false};
    const int depth = sp.spDepth;
    const int beta = sp.spBeta;
    const int parentCaptureExtended = sp.spParentCaptureExtended;
    const int singleReply = sp.spSingleReply;
    bool reduceQuietsOnly = sp.spReduceQuietsOnly != 0;
    copyPosition(context, master);
    releaseSpinLock(sp.spLock);

    UndoRecord undo;
    saveState(context, undo);
    board.nodes = 0;
    if (isSet(sp.abortFlag)) return;
    const int inCheck = board.state.inCheck;
    Move childPv[PvLineLength];
    for (;;) {
        if (hasControl(abortNow)) return;
        // Under the lock: enter the last move, merge, take the next move.
        acquireSpinLock(sp.spLock);
        if (isSet(sp.abortFlag)) {
            releaseSpinLock(sp.spLock);
            return;
        }
        if (work.lastSearched != 0) {
            sp.spSearched[sp.spMoveCount++] = work.lastSearched;
            work.lastSearched = 0;
        }
        const int movesSearched = sp.spMoveCount;
        if (work.best > sp.spBest) {
            // Only the move just searched can lift best above the split point's, so childPv
            // still holds its line.
            if (work.bestMove != 0) {
                setLine(sp.spPv, work.bestMove, childPv);
            } else {
                sp.spPv[0] = 0;
            }
            sp.spBest = work.best;
            if (work.alpha > sp.spAlpha) {
                copyStatistics(master, context);
                sp.spBestMove = work.alphaMove;
                sp.spAlpha = work.alpha;
                if (work.alpha >= beta) cutSplitPoint(master);
            }
        }
        Move move = 0;
        SharedMoveKind kind = SharedMoveKind::Evasion;
        bool stop = isSet(sp.spExhausted);
        if (!stop) {
            if (!work.statisticsFresh || work.alpha < sp.spAlpha) {
                copyStatistics(context, master);
                work.statisticsFresh = true;
            }
            move = nextSharedMove(*sp.spPicker, kind);
            if (move == 0) {
                sp.spExhausted.store(1, std::memory_order_relaxed);
                stop = true;
            } else {
                work.best = sp.spBest;
                work.alpha = sp.spAlpha;
            }
        }
        releaseSpinLock(sp.spLock);
        if (stop || isSet(sp.abortFlag) || hasControl(abortNow)) return;

        // The tests the shared picker left to the thread that drew the move.
        if (kind == SharedMoveKind::HashOrKiller && !isValidMove(board, move)) continue;
        if (kind == SharedMoveKind::Generated && !isLegal(board, move)) continue;

        // As pvSearch searches a later move: zero window first, then the open window.
        MoveExtension extension = pvExtension(board, move, depth, singleReply, parentCaptureExtended);
        int newDepth = extension.newDepth;
        bool reduced = reducesAtPvNode(board, move, newDepth, depth, inCheck, movesSearched,
                                       reduceQuietsOnly);
        int searchDepth = reduced ? newDepth - 1 : newDepth;
        makeMove(context, undo, move, extension.checkHint);
        int value = -zeroWindowSearch(context, -work.alpha, searchDepth, childPv);
        if (value > work.alpha) {
            value = -pvSearch(context, -beta, -work.alpha, searchDepth, childPv,
                              extension.childCaptureExtended);
        }
        if (reduced && value >= beta) {
            value = -pvSearch(context, -beta, -work.alpha, newDepth, childPv,
                              extension.childCaptureExtended);
        }
        unmakeMove(context, undo, move);
        work.lastSearched = move;
        if (value > work.best) {
            work.best = value;
            work.bestMove = move;
            if (value > work.alpha) {
                work.alpha = value;
                work.alphaMove = move;
            }
        }
        if (isSet(sp.abortFlag)) return;
    }
}

void searchSharedRootMoves(SearchContext& context) {
    SearchContext& root = *context.thread.owner;
    SplitPoint& sp = root.thread.split;
    Board& board = context.board;

    acquireSpinLock(sp.spLock);
    int alpha = sp.spAlpha;
    const int alphaFloor = sp.spAlphaFloor;
    const int depth = sp.spDepth;
    const int beta = sp.spBeta;
    const int singleReply = sp.spSingleReply;
    copyPosition(context, root);
    releaseSpinLock(sp.spLock);

    UndoRecord undo;
    saveState(context, undo);
    board.nodes = 0;
    if (isSet(sp.abortFlag)) return;
    bool statisticsFresh = false;
    Move childPv[PvLineLength];
    do {
        if (hasControl(abortNow) || isSet(sp.spExhausted)) return;
        acquireSpinLock(sp.spLock);
        int index = sp.spMoveCount;
        Move move = 0;
        int best = NoScore;
        bool stop = isSet(sp.abortFlag) || isSet(sp.spExhausted);
        if (!stop) {
            move = sp.spSearched[index];
            sp.spMoveCount = index + 1;
            if (move == 0) {
                sp.spExhausted.store(1, std::memory_order_relaxed);
                stop = true;
            } else {
                if (!statisticsFresh || alpha < sp.spAlpha) {
                    copyStatistics(context, root);
                    statisticsFresh = true;
                }
                alpha = sp.spAlpha;
                best = sp.spBest;
            }
        }
        releaseSpinLock(sp.spLock);
        if (stop || isSet(sp.abortFlag) || hasControl(abortNow)) return;

        rootMoveIndex.store(index, std::memory_order_relaxed);
        MoveExtension extension = pvExtension(board, move, depth, singleReply, 0);
        makeMove(context, undo, move, extension.checkHint);
        int value = -zeroWindowSearch(context, -alpha, extension.newDepth, childPv);
        while (value > alpha) {
            // It beats the alpha it was handed out with; another thread may have raised the
            // root's alpha since. Beating that too, it is searched with the open window;
            // otherwise its bound says nothing yet, so it is tested against that alpha.
            acquireSpinLock(sp.spLock);
            const int current = sp.spAlpha;
            const bool research = value > current && current < beta;
            if (research) {
                setStatus(rootResearch);
                clearStatus(easyMove | timeUp);
            }
            releaseSpinLock(sp.spLock);
            if (current >= beta) break;  // the root is cut: no move of it matters any more
            alpha = current > alpha ? current : alpha;
            if (research) {
                value = -pvSearch(context, -MateValue, -alpha, extension.newDepth, childPv,
                                  extension.childCaptureExtended);
                break;
            }
            value = -zeroWindowSearch(context, -alpha, extension.newDepth, childPv);
        }
        unmakeMove(context, undo, move);
        sp.spRootKeys[index] = int16_t(value <= alpha ? alphaFloor : value >= beta ? beta : value);
        if (value > best) {
            acquireSpinLock(sp.spLock);
            if (value > sp.spBest) {
                sp.spBest = value;
                if (value > sp.spAlpha) {
                    copyStatistics(root, context);
                    rootBestMove = move;
                    rootBestScore = value;
                    rootBestDepth = uint32_t(depth);
                    setLine(rootPv, move, childPv);
                    // Only thread 0 keeps the score-drop bookkeeping and the thinking record.
                    if (context.thread.threadIndex == 0) {
                        noteNewBestResult();
                    } else {
                        if (searchLimits.newHelperResult != nullptr) searchLimits.newHelperResult();
                        noteBestMoveChanged();
                    }
                    alpha = value;
                    sp.spAlpha = value;
                    if (value >= beta) cutSplitPoint(root);
                }
            }
            releaseSpinLock(sp.spLock);
        }
    } while (!isSet(sp.abortFlag));
}

}  // namespace

// The resume point is marked before anything else, so an unwind finds nothing to undo: the
// pool context is simply given back by the caller.
void splitWorker(SearchContext& context) {
    if (setjmp(context.thread.resumePoint) != 0) return;
    searchSharedMoves(context);
}

void rootSplitWorker(SearchContext& context) {
    if (setjmp(context.thread.resumePoint) != 0) return;
    searchSharedRootMoves(context);
}
