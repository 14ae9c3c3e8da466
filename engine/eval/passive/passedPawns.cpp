// Passed pawns of the Passive evaluation: a bonus by rank, and in the endgame a bonus that grows
// with how freely the pawn runs and how far the kings stand from its path.
#include <algorithm>

#include "engine/eval/passive/passiveEval.h"
#include "engine/eval/passive/pawnTable.h"
#include "engine/eval/pawnGeometry.h"
#include "engine/position/attacks.h"
#include "engine/position/tables.h"

namespace {

constexpr int passerMg[8] = {10, 10, 10, 16, 28, 46, 70, 10};
constexpr int passerEg[8] = {0, 0, 0, 26, 77, 154, 256, 0};
constexpr int UnstoppableBase = 920;
constexpr int FreePushBase = 180;
constexpr int BlockedBase = 120;


// Squares next to both the pawn and its promotion square; a rook pawn's own file does not escort.
bool kingEscorts(int king, int pawn, int promotion) {
    if (distance[king][pawn] > 1 || distance[king][promotion] > 1) return false;
    const int file = fileOf(pawn);
    return !((file == 0 || file == 7) && fileOf(king) == file);
}

int passerBonus(const Board& board, int pawn, int colour, int& mg) {
    const int enemy = colour ^ 1;
    const int r = relativeRank(pawn, colour);
    const int front = frontSquare(pawn, colour);
    const int promotion = colour == White ? 56 + fileOf(pawn) : fileOf(pawn);
    mg += passerMg[r];
    int base;
    const bool enemyHasPieces = board.pieceCount[enemy] > 0;
    const Bitboard ahead = aheadOnFile(pawn, colour);
    const bool pathClear = (ahead & piecesOf(board, colour)) == 0;
    const int toGo = 7 - r + (board.sideToMove == colour ? 0 : 1);
    if (!enemyHasPieces && ((pathClear && distance[board.kingSquare[enemy]][promotion] > toGo) ||
                            kingEscorts(board.kingSquare[colour], pawn, promotion))) {
        base = UnstoppableBase;
    } else {
        Move push = makeMoveWord(pawn, front, relativeRank(front, colour) == 7 ? PromoteQueen : 0);
        base = board.squares[front] == NoPiece && see(board, push) >= 0 ? FreePushBase : BlockedBase;
    }
    const int x = base + (4 * distance[board.kingSquare[enemy]][front] - distance[board.kingSquare[colour]][front]) * 5;
    return 20 + (x > 0 ? (passerEg[r] * x + 128) >> 8 : 0);
}

}  // namespace

PhasePair passedPawnTerms(const Board& board, const PassivePawns& pawns) {
    PhasePair result;
    for (int colour = 0; colour < 2; ++colour) {
        const int sign = colour == White ? 1 : -1;
        for (int files = pawns.passedFiles[colour]; files; files &= files - 1) {
            const Bitboard onFile = piecesOf(board, Pawn, colour) & fileMask[__builtin_ctz(unsigned(files))];
            if (!onFile) continue;
            const int pawn = mostAdvanced(onFile, colour);
            if (relativeRank(pawn, colour) == 7) continue;  // on its last rank (set-up only): no square ahead
            int mg = 0;
            const int eg = passerBonus(board, pawn, colour, mg);
            result.mg += sign * mg;
            result.eg += sign * eg;
        }
    }
    return result;
}
