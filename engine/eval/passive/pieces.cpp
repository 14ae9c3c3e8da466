// Piece terms of the Passive evaluation: mobility, outposts, files and seventh ranks, and the
// fixed patterns of trapped and blocked pieces.
#include <cstdlib>

#include "engine/eval/passive/passiveEval.h"
#include "engine/position/tables.h"

namespace {

// Knight outposts from White's side (a1 first); Black reads the rank-mirrored square.
// clang-format off
constexpr int8_t knightOutpost[64] = {
    0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0,
    0, 1, 2, 5, 5, 2, 1, 0,
    0, 1, 2, 5, 5, 2, 1, 0,
    0, 0, 2, 5, 5, 2, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0,
};
// clang-format on


// Seventh-rank condition: enemy pawns on the piece's relative seventh rank, or the enemy king on
// the eighth.
bool onSeventh(const Board& board, int square, int colour) {
    if (relativeRank(square, colour) != 6) return false;
    const int enemy = colour ^ 1;
    // rankMask is indexed by the board's own ranks, so Black's relative seventh is index 1, the
    // second rank.
    const int seventh = colour == White ? 6 : 1;
    return (piecesOf(board, Pawn, enemy) & rankMask[seventh]) != 0 ||
           relativeRank(board.kingSquare[enemy], colour) == 7;
}

}  // namespace

// Adds each colour's piece scores into terms with a sign, plus for White and minus for Black, so
// the totals read from White's side. Existing values in terms are kept, not reset. Mobility counts
// only squares outside the enemy's pawnReach and not occupied by the side's own pieces.
void addPieceTerms(const Board& board, const Bitboard pawnReach[2], PassiveTerms& terms) {
    for (int colour = 0; colour < 2; ++colour) {
        const int enemy = colour ^ 1, sign = colour == White ? 1 : -1;
        const Bitboard area = ~pawnReach[enemy] & ~piecesOf(board, colour);
        const Bitboard ownPawns = piecesOf(board, Pawn, colour), enemyPawns = piecesOf(board, Pawn, enemy);
        const int enemyKing = board.kingSquare[enemy];

        for (Bitboard set = piecesOf(board, Knight, colour); set; set = withoutLowest(set)) {
            const int s = lowestSquare(set);
            // Four usable squares score zero: a knight with all eight gets +16, one with none gets
            // -16.
            const int mobility = 4 * (popCount(knightAttacks[s] & area) - 4);
            // An enemy pawn standing on s would attack exactly the squares from which own pawns
            // defend s, hence the enemy index.
            const int defenders = popCount(pawnAttacks[s][enemy] & ownPawns);
            // Multiplying by the defenders means an undefended knight earns no outpost bonus and a
            // doubly defended one earns twice the table value: on d5, 5 * 2 = 10. It counts in the
            // middlegame only.
            const int outpost = knightOutpost[colour == White ? s : s ^ 56] * defenders;
            terms.knights.mg += sign * (mobility + outpost);
            terms.knights.eg += sign * mobility;
        }

        Bitboard bishopReach = 0;
        int bishops = 0;
        for (Bitboard set = piecesOf(board, Bishop, colour); set; set = withoutLowest(set)) {
            // The reaches are merged before counting, so a square that two bishops share counts
            // once, while the baseline of 6 is still charged per bishop. Two bishops covering 14
            // usable squares together score 5 * (14 - 12) = 10.
            bishopReach |= bishopAttacksFrom(board, lowestSquare(set));
            ++bishops;
        }
        if (bishops) {
            const int mobility = 5 * (popCount(bishopReach & area) - 6 * bishops);
            terms.bishops.mg += sign * mobility;
            terms.bishops.eg += sign * mobility;
        }

        // With a queen and another piece the side attacks: rooks near the enemy king count.
        const bool attacking = piecesOf(board, Queen, colour) && board.pieceCount[colour] >= 2;
        for (Bitboard set = piecesOf(board, Rook, colour); set; set = withoutLowest(set)) {
            const int s = lowestSquare(set);
            const int mobility = popCount(rookAttacksFrom(board, s) & area) - 7;
            // Mobility weighs double in the endgame: 10 usable squares are 3 above the baseline,
            // giving 6 and 12.
            int mg = 2 * mobility, eg = 4 * mobility;
            const Bitboard file = fileMask[fileOf(s)];
            // An own pawn anywhere on the file, even behind the rook, costs 10. A file with enemy
            // pawns only is neutral, and a file without pawns earns 10.
            if (file & ownPawns) {
                mg -= 10;
                eg -= 10;
            } else if (!(file & enemyPawns)) {
                mg += 10;
                eg += 10;
            }
            if (attacking) {
                const int fileGap = std::abs(fileOf(s) - fileOf(enemyKing));
                if (fileGap == 0) mg += 20;
                else if (fileGap == 1) mg += 10;
            }
            if (onSeventh(board, s, colour)) {
                mg += 20;
                eg += 40;
            }
            terms.rooks.mg += sign * mg;
            terms.rooks.eg += sign * eg;
        }

        for (Bitboard set = piecesOf(board, Queen, colour); set; set = withoutLowest(set)) {
            const int s = lowestSquare(set);
            const int mobility = popCount(queenAttacksFrom(board, s) & area) - 13;
            // The bonus falls with the sum of file and rank distance to the enemy king: 9 when
            // orthogonally adjacent, down to -4 from corner to opposite corner (10 - 14).
            const int nearKing =
                10 - (std::abs(fileOf(s) - fileOf(enemyKing)) + std::abs(rankOf(s) - rankOf(enemyKing)));
            int mg = mobility + nearKing, eg = 2 * mobility + nearKing;
            if (onSeventh(board, s, colour)) {
                mg += 10;
                eg += 20;
            }
            terms.queens.mg += sign * mg;
            terms.queens.eg += sign * eg;
        }
    }
}

// Scores fixed piece placements from White's side: a misplaced black piece gives a plus, a
// misplaced white one a minus. The tests are independent, so several patterns add up.
PhasePair patternTerms(const Board& board) {
    auto at = [&](int square, int piece) { return board.squares[square] == piece; };
    auto occupiedAt = [&](int square) { return board.squares[square] != NoPiece; };
    constexpr int a1 = 0, b1 = 1, c1 = 2, d2 = 11, d3 = 19, e2 = 12, e3 = 20, f1 = 5, f2 = 13, g1 = 6, h1 = 7;
    constexpr int a2 = 8, c2 = 10, h2 = 15, a3 = 16, b3 = 17, g3 = 22, h3 = 23, b4 = 25, g4 = 30;
    const int bb = makePiece(Black, Bishop), wb = makePiece(White, Bishop);
    const int bp = makePiece(Black, Pawn), wp = makePiece(White, Pawn);
    const int bk = makePiece(Black, King), wk = makePiece(White, King);
    const int br = makePiece(Black, Rook), wr = makePiece(White, Rook);
    PhasePair result;
    auto both = [&](int value) { result.mg += value, result.eg += value; };
    // Trapped bishops (x ^ 56 mirrors a square by rank).
    if ((at(a2, bb) && at(b3, wp)) || (at(b1, bb) && at(c2, wp))) both(100);
    // The two placements at one corner are joined by "or", so a corner counts 100 at most, even if
    // both are present.
    if ((at(h2, bb) && at(g3, wp)) || (at(g1, bb) && at(f2, wp))) both(100);
    // The same traps with colours swapped: a2 ^ 56 is 8 ^ 56 = 48, which is a7.
    if ((at(a2 ^ 56, wb) && at(b3 ^ 56, bp)) || (at(b1 ^ 56, wb) && at(c2 ^ 56, bp))) both(-100);
    if ((at(h2 ^ 56, wb) && at(g3 ^ 56, bp)) || (at(g1 ^ 56, wb) && at(f2 ^ 56, bp))) both(-100);
    if (at(a3, bb) && at(b4, wp)) both(50);
    if (at(h3, bb) && at(g4, wp)) both(50);
    if (at(a3 ^ 56, wb) && at(b4 ^ 56, bp)) both(-50);
    if (at(h3 ^ 56, wb) && at(g4 ^ 56, bp)) both(-50);
    // Opening only: bishops blocked by their own centre pawns, rooks shut in by their king.
    if (at(c1 ^ 56, bb) && at(d2 ^ 56, bp) && occupiedAt(d3 ^ 56)) result.mg += 50;
    // The square ahead of the pawn may hold a piece of either colour; what matters is that the
    // pawn cannot step forward and free the bishop.
    if (at(f1 ^ 56, bb) && at(e2 ^ 56, bp) && occupiedAt(e3 ^ 56)) result.mg += 50;
    if (at(c1, wb) && at(d2, wp) && occupiedAt(d3)) result.mg -= 50;
    if (at(f1, wb) && at(e2, wp) && occupiedAt(e3)) result.mg -= 50;
    // The rook on b8 can only match with the king on c8, since both cannot share a square.
    if ((at(b1 ^ 56, bk) || at(c1 ^ 56, bk)) && (at(a1 ^ 56, br) || at(b1 ^ 56, br) || at(a2 ^ 56, br))) result.mg += 50;
    if ((at(f1 ^ 56, bk) || at(g1 ^ 56, bk)) && (at(g1 ^ 56, br) || at(h1 ^ 56, br) || at(h2 ^ 56, br))) result.mg += 50;
    if ((at(b1, wk) || at(c1, wk)) && (at(a1, wr) || at(b1, wr) || at(a2, wr))) result.mg -= 50;
    if ((at(f1, wk) || at(g1, wk)) && (at(g1, wr) || at(h1, wr) || at(h2, wr))) result.mg -= 50;
    return result;
}
