// Static exchange evaluation: the captures on one square played out cheapest attacker first.
#include "engine/position/attacks.h"
#include "engine/position/tables.h"

namespace {

constexpr int KingValue = 10000;
constexpr int PawnRecaptureOnLastRankBonus = 900;  // counted as a promotion to a queen

// The lowest square of `side`'s cheapest piece in `attackers`; attackers must hold one.
int cheapestAttacker(const Board& board, Bitboard attackers, int side) {
    for (int type = Pawn; type <= King; ++type) {
        const Bitboard candidates = attackers & piecesOf(board, type, side);
        if (candidates) return lowestSquare(candidates);
    }
    return -1;
}

}  // namespace

int see(const Board& board, Move move) {
    const int from = moveFrom(move);
    const int to = moveTo(move);
    const int promotion = movePromotion(move);

    int gain;
    int pending = 0;
    if (isEnPassant(move)) {
        gain = pieceValue[Pawn];
    } else {
        pending = promotion ? pieceValueLessPawn[promotion] : 0;
        gain = pieceValue[board.squares[to]] + pending;
    }
    int atRisk = pieceValue[board.squares[from]];
    const int moverColour = pieceColour(board.squares[from]);
    int side = moverColour ^ 1;
    int last = from;
    Bitboard attackers = allAttackersOf(board, to) & ~squareBit[from];

    while (atRisk != 0) {
        // A slider behind the piece that just captured joins the exchange. The occupancy is the
        // Board's: every piece used so far stands nearer to the square than the one uncovered.
        if (atRisk != KingValue) {
            const int delta = directionBetween[to][last];
            if (delta != 0) {
                const int behind = nearestInDirection(board, last, delta);
                if (behind >= 0) {
                    const int type = pieceType(board.squares[behind]);
                    if (type == Queen || type == directionKind[directionIndex(delta)])
                        attackers |= squareBit[behind];
                }
            }
        }
        if (!(attackers & piecesOf(board, side))) break;
        const int attacker = cheapestAttacker(board, attackers, side);
        int stake = atRisk + pending;
        if (pieceType(board.squares[attacker]) == Pawn && (squareBit[to] & LastRanks)) {
            pending = PawnRecaptureOnLastRankBonus;
            stake += PawnRecaptureOnLastRankBonus;
        } else {
            pending = 0;
        }
        if (side == moverColour) {
            gain += stake;
            if (gain < 0) break;
        } else {
            gain -= stake;
            if (gain > 0) break;
        }
        attackers &= ~squareBit[attacker];
        last = attacker;
        side ^= 1;
        atRisk = pieceValue[board.squares[attacker]];
    }
    return gain;
}
