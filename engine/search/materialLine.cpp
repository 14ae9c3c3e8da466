// The material-only line search behind the continuation of the thinking line.
#include "engine/search/materialLine.h"

#include "engine/position/makeMove.h"
#include "engine/search/movePicker.h"
#include "engine/search/pvLine.h"
#include "engine/search/quiescencePicker.h"

namespace {

constexpr int materialUnits[8] = {0, 1, 3, 3, 5, 9, 0, 0};
// Far more nodes than two plies and their captures take in play (a few hundred); where
// promotions pile up the line is cut short rather than keep the interface waiting.
constexpr int NodeBudget = 20000;
// Shared by the whole recursion; materialLine refills it, so one search's spending does not carry
// over.
int nodesLeft = 0;

// Counts from the side to move, as the negated recursive calls need: a rook against a knight is 2
// for its owner to move, -2 for the opponent.
int materialBalance(const Board& board) {
    int balance = 0;
    for (int square = 0; square < 64; ++square) {
        int piece = board.squares[square];
        if (piece == NoPiece) continue;
        int units = materialUnits[pieceType(piece)];
        balance += pieceColour(piece) == board.sideToMove ? units : -units;
    }
    return balance;
}

int searchLine(SearchContext& context, int depth, int alpha, int beta, Move* line) {
    line[0] = 0;
    // Depth 0 re-enters as -1 ahead of the budget test, so the position is charged once; from
    // there depth keeps falling and deeper calls stay in quiescence.
    if (depth == 0) return searchLine(context, -1, alpha, beta, line);
    Board& board = context.board;
    if (--nodesLeft < 0) {
        // Out of budget: the material on the board, within the window.
        int balance = materialBalance(board);
        return balance >= beta ? beta : balance > alpha ? balance : alpha;
    }
    UndoRecord undo;
    saveState(context, undo);
    int bestSoFar = NoScore;
    bool pvFound = false;
    MovePicker picker;
    QuiescencePicker quiescencePicker;
    bool quiescent = depth < 0;
    if (quiescent) {
        if (board.state.inCheck) {
            initQuiescenceEvasionPicker(context, quiescencePicker);
        } else {
            // Out of check the side to move may decline every capture, so the present balance is a
            // lower bound.
            int balance = materialBalance(board);
            if (balance >= beta) return beta;
            initQuiescencePicker(context, quiescencePicker, false);
            bestSoFar = balance;
            if (balance > alpha) alpha = balance;
        }
    } else {
        initPicker(context, picker, 0);
    }
    Move childLine[PvLineLength];
    while (Move move = quiescent ? nextQuiescenceMove(quiescencePicker) : nextMove(picker)) {
        makeMove(context, undo, move, -1);
        int value;
        if (depth > 0 && pvFound) {
            value = -searchLine(context, depth - 1, -alpha - 1, -alpha, childLine);
            // With alpha 2 and beta 5 the probe (2, 3) answers 2 or 3; a 3 proves just "more than
            // 2", so the move is searched again with (2, 5). With beta 3 the probe was already the
            // full window.
            if (value > alpha && value < beta) value = -searchLine(context, depth - 1, -beta, -alpha, childLine);
        } else {
            value = -searchLine(context, depth - 1, -beta, -alpha, childLine);
        }
        unmakeMove(context, undo, move);
        if (value > bestSoFar) {
            // Kept apart from alpha so that a line is recorded even when alpha is not raised:
            // standing at 0 with alpha 2, a first capture answering 2 still beats 0.
            bestSoFar = value;
            setLine(line, move, childLine);
            if (value >= beta) return beta;
            if (value > alpha) {
                alpha = value;
                pvFound = true;
            }
        }
    }
    return alpha;
}

}  // namespace

int materialLine(SearchContext& context, int depth, int alpha, int beta, Move* line) {
    nodesLeft = NodeBudget;
    return searchLine(context, depth, alpha, beta, line);
}
