// The quiescence search: quiesce and quiesceEvasions.
#include "engine/search/quiescence.h"

#include <type_traits>

#include "engine/eval/evaluate.h"
#include "engine/position/attacks.h"
#include "engine/position/legality.h"
#include "engine/position/makeMove.h"
#include "engine/position/moveGen.h"
#include "engine/position/tables.h"
#include "engine/search/childPrefetch.h"
#include "engine/search/mainSearch.h"
#include "engine/search/movePicker.h"
#include "engine/search/parallelSearch.h"
#include "engine/search/pvLine.h"
#include "engine/search/quiescencePicker.h"
#include "engine/search/searchStop.h"

static_assert(std::is_trivially_destructible_v<QuiescencePicker>);

const QuiescenceFunction quiescenceByCheck[2] = {quiesce, quiesceEvasions};

namespace {

// The tick and the stop, as at the main search's zero-window nodes.
inline void checkStop(SearchContext& context) {
    if constexpr (MultiThreaded) {
        checkStopAtNode(context);
    } else {
        checkSearchTick();
    }
}

constexpr int DeltaMargin = 50;
constexpr int DeltaEnPassant = 150;     // pawn value plus the margin
constexpr int DeltaPromotion = 900;     // queen over pawn
constexpr Bitboard CornerSquares = 0x8100000000000081ULL;

// Captures that delta pruning never skips: a pawn reaching the seventh or eighth rank, a
// queen taken, or a pawn taken near the mover's own back rank.
bool isDangerous(const Board& board, Move move) {
    int to = moveTo(move);
    int rank = relativeRank(to, board.sideToMove);
    int mover = pieceType(board.squares[moveFrom(move)]);
    int captured = pieceType(board.squares[to]);
    return (mover == Pawn && rank >= 6) || captured == Queen || (captured == Pawn && rank <= 1);
}

// A bare king in a corner whose every flight square is attacked, not in check: stalemate.
bool isCorneredLoneKing(const Board& board) {
    int us = board.sideToMove;
    if (((board.materialSig >> (us * 16)) & 0xFFFF) != 0) return false;
    int king = board.kingSquare[us];
    if (!(CornerSquares >> king & 1)) return false;
    for (Bitboard flights = kingAttacks[king]; flights; flights = withoutLowest(flights)) {
        if (!isAttacked(board, lowestSquare(flights), us ^ 1)) return false;
    }
    return true;
}

// Optimistic value of a move for delta pruning.
int deltaValue(const Board& board, Move move, int staticValue) {
    int value = staticValue + DeltaMargin;
    if (isEnPassant(move)) {
        value = staticValue + DeltaEnPassant;
    } else if (board.squares[moveTo(move)] != NoPiece) {
        value += pieceValue[board.squares[moveTo(move)]];
    }
    if (movePromotion(move) != 0) value += DeltaPromotion;
    return value;
}

}  // namespace

int quiesce(SearchContext& context, int alpha, int beta, int checkDepth, Move* pv) {
    Board& board = context.board;
    pv[0] = 0;
    // Captures and promotions can keep the search here for long: the clock and the input are
    // looked at here too.
    checkStop(context);
    if (board.ply > MaxSearchPly) return evaluate(context.board);
    if (isDrawAtNode(context)) return 0;
    int mateBound = matedNextScore(board);
    if (mateBound > alpha) {
        alpha = mateBound;
        if (mateBound >= beta) return mateBound;
    }
    int mateLimit = mateNextScore(board);
    if (mateLimit < beta) {
        if (alpha >= mateLimit) return mateLimit;
        beta = mateLimit;
    }
    if (isCorneredLoneKing(board)) return 0;

    // Stand pat: the side to move may decline every capture.
    int alphaEntry = alpha;
    int staticValue = evaluate(context.board);
    if (staticValue > alpha) {
        if (staticValue >= beta) return staticValue;
        alpha = staticValue;
    }
    int best = staticValue;

    QuiescencePicker picker;
    initQuiescencePicker(context, picker, checkDepth >= context.quiescenceCheckThreshold);
    Move move = nextQuiescenceMove(picker);
    if (move == 0) return best;
    UndoRecord undo;
    saveState(context, undo);
    Move childPv[PvLineLength];
    bool nullWindow = beta == alphaEntry + 1;
    for (; move != 0; move = nextQuiescenceMove(picker)) {
        // The captures' entries were fetched when they were generated.
        if (picker.phase == QuiescencePhase::QuietChecks) prefetchChildEvaluation(board, move);
        int checkHint = -1;
        // Delta pruning: in a null window, a capture that cannot reach alpha even with a
        // margin is skipped unless it checks or is dangerous.
        if (nullWindow) {
            int optimistic = deltaValue(board, move, staticValue);
            if (optimistic <= alpha) {
                checkHint = givesCheck(board, move) ? 1 : 0;
                if (!checkHint && !isDangerous(board, move)) {
                    if (optimistic > best) {
                        best = optimistic;
                        pv[0] = 0;
                    }
                    continue;
                }
            }
        }
        makeMove(context, undo, move, checkHint);
        int value = -quiescenceByCheck[board.state.inCheck](context, -beta, -alpha, checkDepth - 1, childPv);
        unmakeMove(context, undo, move);
        if (value > best) {
            best = value;
            setLine(pv, move, childPv);
            if (value > alpha) {
                if (value >= beta) return value;
                alpha = value;
            }
        }
    }
    return best;
}

int quiesceEvasions(SearchContext& context, int alpha, int beta, int checkDepth, Move* pv) {
    Board& board = context.board;
    pv[0] = 0;
    checkStop(context);
    if (board.ply > MaxSearchPly) return evaluate(context.board);
    if (isDrawAtNode(context)) return 0;
    Move evasions[MoveListCapacity];
    bool generated = false;
    int mateBound = matedNextScore(board);
    if (mateBound > alpha) {
        generated = true;
        if (generateEvasions(board, evasions) == evasions) mateBound = matedScore(board);
        if (mateBound > alpha) {
            if (mateBound >= beta) return mateBound;
            alpha = mateBound;
        }
    }
    int mateLimit = mateNextScore(board);
    if (mateLimit < beta) {
        if (alpha >= mateLimit) return mateLimit;
        beta = mateLimit;
    }

    if (!generated) generateEvasions(board, evasions);
    // As for captures: every child's evaluation entry is fetched before the ordering.
    for (Move* move = evasions; *move != 0; ++move) prefetchChildEvaluation(board, *move);
    orderQuiescenceEvasions(context, evasions);
    UndoRecord undo;
    saveState(context, undo);
    Move childPv[PvLineLength];
    int best = NoScore;
    for (Move* move = evasions; *move != 0; ++move) {
        makeMove(context, undo, *move, -1);
        int value = -quiescenceByCheck[board.state.inCheck](context, -beta, -alpha, checkDepth, childPv);
        unmakeMove(context, undo, *move);
        if (value > best) {
            best = value;
            setLine(pv, *move, childPv);
            if (value > alpha) {
                if (value >= beta) return value;
                alpha = value;
            }
        }
    }
    return best == NoScore ? matedScore(board) : best;
}
