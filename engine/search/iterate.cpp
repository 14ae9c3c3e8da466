// Iterative deepening and the root search.
#include "engine/search/iterate.h"

#include <csetjmp>
#include <cstring>

#include "engine/eval/evaluate.h"
#include "engine/position/makeMove.h"
#include "engine/search/mainSearch.h"
#include "engine/search/movePicker.h"
#include "engine/search/parallelSearch.h"
#include "engine/search/rootResult.h"
#include "engine/search/searchProgress.h"
#include "engine/search/searchStop.h"
#include "engine/search/transpositionTable.h"
#include "platform/clock.h"

Move rootMoves[RootMoveCapacity];
int16_t rootKeys[RootMoveCapacity];
SearchContext* rootContext = nullptr;
int singleReplyRoot = 0;
uint64_t lastSearchNodes = 0;

namespace {

constexpr int SingleMoveDepthLimit = 4;  // one root move: iterations 1 to 3 only
constexpr int16_t UnsearchedKey = -32767;

// Kept across the unwind: iterate restores the root board from here whatever happened.
Board savedBoard;
int32_t savedCheckThreshold;
uint64_t searchStartNodes;
bool searchRuns = false;

int rootMoveCount() {
    int count = 0;
    while (rootMoves[count] != 0) ++count;
    return count;
}

// Root moves in ascending order of their signed move words, then by the evasion ordering
// with the table's move first.
void orderRootMoves(SearchContext& root, int count) {
    for (int i = 0; i < count; ++i) rootKeys[i] = int16_t(-int16_t(rootMoves[i]));
    sortMovesByKey(rootMoves, rootKeys, count);
    HashHit hit;
    Move hashMove = probeHashRoot(root.board, hit) ? hit.move : 0;
    orderEvasions(root, rootMoves, rootKeys, hashMove);
}

// A root move searched again with a widened window: its score is in doubt.
void beginResearch(SearchContext& root) {
    setStatus(rootResearch);
    clearStatus(easyMove | timeUp);
    if constexpr (MultiThreaded) clearAbortFlag(root);
}

void runIterations(SearchContext& root, const Move* moves, int count, int limit) {
    std::memcpy(rootMoves, moves, sizeof(Move) * count);
    rootMoves[count] = 0;
    advanceHashAge();
    root.board.ply = 0;
    orderRootMoves(root, count);
    rootContext = &root;
    clearControl(abortNow);
    for (int depth = 1; depth < limit; ++depth) {
        clearStatus(scoreDropped | rootResearch);
        rootSearch(root, depth);
        // Returned, not unwound: the iteration is complete.
        reportIterationDone();
        if (endOfIterationStops(depth)) break;
    }
}

}  // namespace

uint64_t searchNodes() {
    if (!searchRuns) return lastSearchNodes;
    if constexpr (MultiThreaded) lockRootResult();
    uint64_t nodes = rootContext->board.nodes - searchStartNodes;
    if constexpr (MultiThreaded) unlockRootResult();
    return nodes;
}

void iterate(SearchContext& root, const Move* moves, int count) {
    if (count > RootMoveCapacity - 1) count = RootMoveCapacity - 1;
    const int limit = searchLimits.maxDepth < SingleMoveDepthLimit || count >= 2
                          ? searchLimits.maxDepth
                          : SingleMoveDepthLimit;
    savedBoard = root.board;
    savedCheckThreshold = root.quiescenceCheckThreshold;
    searchStartNodes = root.board.nodes;
    clearControl(iterationDone);
    clearStatus(scoreDropped | droppedLastIteration | rootResearch | easyMove | timeUp | inputStop);
    rootBestMove = 0;
    rootPv[0] = 0;
    rootMoveIndex.store(0, std::memory_order_relaxed);
    referenceScore = 0;
    searchStart = tickMs();
    rootContext = &root;
    searchRuns = true;
    // A node limit is checked at every node from the first on, not from the first tick.
    if (searchCountsNodes()) tickFlag.store(NodeTick, std::memory_order_relaxed);
    if constexpr (EvalStyle == Style::Active) {
        evalSearchStart(root.board.sideToMove, root.board.state.castling, searchLimits.computerOpponent);
    }
    singleReplyRoot = root.board.state.inCheck && count <= 1 ? 1 : 0;

    if constexpr (MultiThreaded) resumeHelpers();

    // An abort longjmps back here with setjmp answering 1; nothing on the way needs cleaning.
    if (setjmp(rootResumePoint) == 0) runIterations(root, moves, count, limit);

    if constexpr (MultiThreaded) {
        // The helpers' nodes reach the root context as they leave their split points: once
        // they are all idle, the driver hears the result again with the full count.
        suspendHelpers();
        if (searchLimits.newBestResult != nullptr) searchLimits.newBestResult();
    }
    lastSearchNodes = root.board.nodes - searchStartNodes;
    searchRuns = false;
    root.board = savedBoard;
    root.quiescenceCheckThreshold = savedCheckThreshold;
}

void rootSearch(SearchContext& root, int depth) {
    Board& board = root.board;
    int alpha = rootBestScore - AspirationWindow;
    int beta = rootBestScore + AspirationWindow;
    int alphaFloor = alpha;
    int best = NoScore;
    int count = rootMoveCount();
    for (int i = 0; i < count; ++i) rootKeys[i] = UnsearchedKey;
    UndoRecord undo;
    saveState(root, undo);
    Move childPv[PvLineLength];
    for (int i = 0; i < count; ++i) {
        Move move = rootMoves[i];
        MoveExtension extension = pvExtension(board, move, depth, singleReplyRoot, 0);
        int newDepth = extension.newDepth;
        int captureExtended = extension.childCaptureExtended;
        rootMoveIndex.store(i, std::memory_order_relaxed);
        makeMove(root, undo, move, extension.checkHint);
        if constexpr (MultiThreaded) clearAbortFlag(root);
        int value;
        if (depth >= 2 && best != NoScore) {
            value = -zeroWindowSearch(root, -alpha, newDepth, childPv);
            if (value > alpha) {
                beginResearch(root);
                value = -pvSearch(root, -MateValue, -alpha, newDepth, childPv, captureExtended);
            }
        } else {
            value = -pvSearch(root, -beta, -alpha, newDepth, childPv, captureExtended);
            if (value <= alpha) {
                // The bottom stays open for the rest of the iteration.
                alpha = -MateValue;
                alphaFloor = -MateValue;
                beginResearch(root);
                value = -pvSearch(root, -beta, MateValue, newDepth, childPv, captureExtended);
            }
            if (value >= beta) {
                beginResearch(root);
                value = -pvSearch(root, -MateValue, -alpha, newDepth, childPv, captureExtended);
            }
        }
        unmakeMove(root, undo, move);
        rootKeys[i] = int16_t(value > alpha ? (value < beta ? value : beta) : alphaFloor);
        if (value > best) {
            if (best == NoScore || value > alpha) {
                rootBestMove = move;
                rootBestScore = value;
                rootBestDepth = uint32_t(depth);
                setLine(rootPv, move, childPv);
                noteNewBestResult();
            }
            best = value;
            if (value > alpha) {
                if (depth >= 2) alpha = value;
                if (value >= beta) break;
            }
        }
        // MP builds: idle threads may share the remaining root moves.
        if constexpr (MultiThreaded) {
            if (depth >= SplitMinDepth && i + 1 < count && splitRootAllowed(root) && anyThreadIdle()) {
                RootToShare state{best, alpha, beta, alphaFloor, depth, i + 1};
                if (trySplitRoot(root, state)) break;
            }
        }
    }
    sortMovesByKey(rootMoves, rootKeys, count);
    if (alphaFloor < best && best < beta) storePv(root, rootPv);
}
