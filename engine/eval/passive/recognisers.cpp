// Endgame recognisers of the Passive evaluation: single-pawn endings in which the defending king
// or piece holds, and the search's recognised draws against a lone pawn.
#include <algorithm>
#include <initializer_list>

#include "engine/eval/passive/passiveEval.h"
#include "engine/eval/pawnGeometry.h"
#include "engine/eval/squareColours.h"
#include "engine/position/tables.h"

namespace {

// Gives a real board square, 56 to 63 for White and 0 to 7 for Black. Callers working on
// normalised squares must pass White.
int promotionSquare(int square, int colour) { return colour == White ? 56 + fileOf(square) : fileOf(square); }
bool isPassed(const Board& board, int square, int colour) {
    return (passedPawnMask[square][colour] & piecesOf(board, Pawn, colour ^ 1)) == 0;
}
bool hasBishopOnColourOf(const Board& board, int colour, int square) {
    const Bitboard bishops = piecesOf(board, Bishop, colour);
    return isLightSquare(square) ? (bishops & LightSquares) != 0 : (bishops & ~LightSquares) != 0;
}

// ---- signature recognisers ----

// Material signatures in the board's form.
constexpr uint32_t P = 1, N = 1 << 4, B = 1 << 7, R = 1 << 10, Q = 1 << 13;
// White's counts take the upper 16 bits and Black's the lower: a white pawn against a black queen
// is 0x00012000.
constexpr uint32_t sig(uint32_t white, uint32_t black) { return white << 16 | black; }

// KnightPawn is a lone pawn against a knight, while KnightPawnKing is knight and pawn against a
// bare king. In the last two, the pawn side also owns the first-named piece.
enum class Ending { QueenPawn, RookPawn, BishopPawn, KnightPawn, KnightPawnKing, RookRookPawn, BishopBishopPawn };

struct KnownEnding {
    uint32_t whitePawnSide;  // signature with the pawn on White's side
    Ending ending;
};
// The pawn side's material is the first half.
const KnownEnding knownEndings[] = {
    {sig(P, Q), Ending::QueenPawn},      {sig(P, R), Ending::RookPawn},
    {sig(P, B), Ending::BishopPawn},     {sig(P, N), Ending::KnightPawn},
    {sig(N + P, 0), Ending::KnightPawnKing}, {sig(R + P, R), Ending::RookRookPawn},
    {sig(B + P, B), Ending::BishopBishopPawn},
};

// The position seen from the pawn side moving up the board on files a-d.
struct Normalised {
    int K, p, k;        // pawn side's king and pawn, other king
    int own = -1;       // pawn side's piece, if any
    int other = -1;     // other side's piece, if any
    bool pawnToMove;
    Bitboard occupancy = 0;
};

// Flips ranks when Black owns the pawn and files when the pawn is on e-h, applying the same flips
// to every square so relations between pieces are kept. A black pawn on g2 (14) becomes 14 ^ 56 ^
// 7 = 49, b7. The pawn side must have a pawn.
Normalised normalise(const Board& board, int pawnSide) {
    const int first = lowestSquare(piecesOf(board, Pawn, pawnSide));
    const int rankFlip = pawnSide == White ? 0 : 56;
    const int fileFlip = fileOf(first) >= 4 ? 7 : 0;
    auto map = [&](int square) { return square ^ rankFlip ^ fileFlip; };
    Normalised n;
    n.K = map(board.kingSquare[pawnSide]);
    n.p = map(first);
    n.k = map(board.kingSquare[pawnSide ^ 1]);
    // With king and pawns removed, the known endings leave at most one piece per side, so the
    // lowest square identifies it; a bare side keeps -1.
    const Bitboard ownPieces = piecesOf(board, pawnSide) & ~piecesOf(board, Pawn, pawnSide) &
                               ~piecesOf(board, King, pawnSide);
    const Bitboard otherPieces = piecesOf(board, pawnSide ^ 1) & ~piecesOf(board, King, pawnSide ^ 1);
    if (ownPieces) n.own = map(lowestSquare(ownPieces));
    if (otherPieces) n.other = map(lowestSquare(otherPieces));
    n.pawnToMove = board.sideToMove == pawnSide;
    for (Bitboard set = occupied(board); set; set = withoutLowest(set)) n.occupancy |= squareBit[map(lowestSquare(set))];
    return n;
}

constexpr int sq(int file, int rank) { return rank * 8 + file; }  // 0-based file and rank
bool onSquares(int square, std::initializer_list<int> squares) {
    return std::find(squares.begin(), squares.end(), square) != squares.end();
}

// The pawn stands between the queen and its king on a rank or diagonal, nothing else between.
bool pinnedToKing(const Normalised& n, int queen) {
    const int kind = directionKind[directionIndex(directionBetween[queen][n.K])];
    if (directionBetween[queen][n.K] == 0) return false;
    const bool rankLine = rankOf(queen) == rankOf(n.K);
    // Lines along a file are left out, because a pawn between queen and king on its own file may
    // still advance.
    if (!rankLine && kind != Bishop) return false;
    const Bitboard between = squaresBetween[queen][n.K];
    return (between & squareBit[n.p]) != 0 && (between & n.occupancy & ~squareBit[n.p]) == 0;
}

// Only a pawn on a7 or c7 can hold. The cases choose t from the pawn king's place, the side to
// move and a pin, and the position is a draw when the queen's king is more than t king steps from
// the promotion square. With a7, the king on b7 and the pawn side to move, t is 3, so a distance
// of 4 draws.
bool queenAgainstPawnDraw(const Normalised& n) {
    const int Q = n.other, K = n.K, q = promotionSquare(n.p, White);
    int t;
    if (n.p == sq(0, 6)) {
        if (onSquares(K, {sq(1, 6), sq(1, 7)})) {
            t = n.pawnToMove ? 3 : 4;
        } else if (K == sq(0, 7) || (onSquares(K, {sq(2, 6), sq(2, 7)}) && Q != sq(0, 7))) {
            // With the queen to move, this king placement counts as a draw only if the queen is on
            // the b-file; with the pawn to move her file does not matter.
            if (!n.pawnToMove && fileOf(Q) != 1) return false;
            t = 4;
        } else {
            return false;
        }
    } else if (n.p == sq(2, 6)) {
        const bool pinned = pinnedToKing(n, Q);
        if (K == sq(2, 7)) {
            t = n.pawnToMove ? 4 : 5;
        } else if (onSquares(K, {sq(1, 6), sq(1, 7)})) {
            // A pin lets the queen's king be one step farther away and still spoil the draw, and
            // so does having the move: pinned with the queen to move gives 4, unpinned with the
            // pawn to move gives 2.
            t = (pinned ? 4 : 3) - (n.pawnToMove ? 1 : 0);
        } else if (onSquares(K, {sq(3, 6), sq(3, 7)})) {
            t = (pinned ? 5 : 4) - (n.pawnToMove ? 1 : 0);
        } else if (onSquares(K, {sq(0, 6), sq(0, 7)}) && Q != sq(2, 7)) {
            if (!n.pawnToMove && fileOf(Q) != 1) return false;
            t = 3;
        } else if (onSquares(K, {sq(4, 6), sq(4, 7)}) && Q != sq(2, 7)) {
            if (!n.pawnToMove && fileOf(Q) != 3) return false;
            t = 4;
        } else {
            return false;
        }
    } else {
        return false;
    }
    return t < distance[n.k][q];
}

// A race count: the steps the pawn and its king need to reach the promotion square, corrected for
// tempi, against the rook king's distance to that square. Pawn d6 and king e6 give 2 + 2 = 4; a
// rook off the d-file and the eighth rank makes it 3, the pawn's move makes it 2, so a rook king 3
// steps away is too late.
bool rookAgainstPawnDraw(const Normalised& n) {
    const int r = n.other, K = n.K, p = n.p, q = promotionSquare(p, White);
    const int kingPawn = distance[K][p];
    // The king must touch the pawn or stand two files away at most one rank apart. In the second
    // case, with the rook to move, the rook must already be on the file between them.
    const bool near = kingPawn == 1 ||
                      (kingPawn == 2 && std::abs(rankOf(K) - rankOf(p)) <= 1 &&
                       (n.pawnToMove || fileOf(r) == (fileOf(K) + fileOf(p)) / 2));
    if (!near) return false;
    int count = distance[p][q] + distance[K][q];
    // A king on the promotion square blocks its own pawn and needs a move to step aside; one
    // directly ahead of the pawn pays the same price below.
    if (K == q) count += 1;
    if (K == p + 8) {
        if (fileOf(p) == 0) return false;
        count += 1;
    }
    if (fileOf(r) != fileOf(p) && rankOf(r) != 7) count -= 1;
    if (n.pawnToMove) count -= 1;
    return count < distance[n.k][q];
}

// Holds with the king on a8, b8 or b7, whichever side is to move.
bool knightPawnKingDraw(const Normalised& n) { return n.p == sq(0, 6) && distance[n.k][sq(0, 7)] <= 1; }

bool rookRookPawnDraw(const Normalised& n) {
    const int R = n.own, r = n.other, p = n.p, k = n.k, q = promotionSquare(p, White);
    if (k == q && fileOf(r) > fileOf(p)) return true;
    // On the same file a larger square number means farther up the board, so the defending king
    // stands ahead of the pawn.
    if (fileOf(k) == fileOf(p) && k > p) return true;
    // The pawn's rook is shut in on the promotion square before a pawn on the seventh, the other
    // rook is on the pawn's file and its king on g7 or h7. The pawn's king must then be at least 2
    // steps from the pawn if that rook stands on ranks 1-3, else at least 3.
    if (R == q && rankOf(p) == 6 && (k == sq(6, 6) || k == sq(7, 6)) && fileOf(r) == fileOf(p)) {
        const int needed = rankOf(r) <= 2 ? 2 : 3;
        return distance[n.K][p] >= needed;
    }
    return false;
}

// A piece of the defending side stops the pawn: it stands on or attacks a square ahead of it.
bool pieceStopsPawn(const Board& board, int pawnSide, int defender, Bitboard attacks) {
    const int p = lowestSquare(piecesOf(board, Pawn, pawnSide));
    const Bitboard ahead = aheadOnFile(p, pawnSide);
    return ((squareBit[defender] | attacks) & ahead) != 0;
}

// The first four endings are judged on normalised squares. The minor-piece endings use real
// squares, because aheadOnFile already takes the pawn's colour.
bool signatureDraw(const Board& board, Ending ending, int pawnSide) {
    const int defence = pawnSide ^ 1;
    switch (ending) {
        case Ending::QueenPawn: return queenAgainstPawnDraw(normalise(board, pawnSide));
        case Ending::RookPawn: return rookAgainstPawnDraw(normalise(board, pawnSide));
        case Ending::KnightPawnKing: return knightPawnKingDraw(normalise(board, pawnSide));
        case Ending::RookRookPawn: return rookRookPawnDraw(normalise(board, pawnSide));
        case Ending::BishopPawn: {
            const int bishop = lowestSquare(piecesOf(board, Bishop, defence));
            return pieceStopsPawn(board, pawnSide, bishop, bishopAttacksFrom(board, bishop));
        }
        case Ending::KnightPawn: {
            const int knight = lowestSquare(piecesOf(board, Knight, defence));
            return pieceStopsPawn(board, pawnSide, knight, knightAttacks[knight]);
        }
        case Ending::BishopBishopPawn: {
            const int bishop = lowestSquare(piecesOf(board, Bishop, defence));
            const int ownBishop = lowestSquare(piecesOf(board, Bishop, pawnSide));
            // With bishops on the same colour the pawn's bishop can contest the blocking squares,
            // so no draw is claimed.
            if (isLightSquare(bishop) == isLightSquare(ownBishop)) return false;
            return pieceStopsPawn(board, pawnSide, bishop, bishopAttacksFrom(board, bishop));
        }
    }
    return false;
}

// ---- king and pawn against king ----

int rankNo(int x) { return x >> 3; }
int fileNo(int x) { return x & 7; }

// Expects an a-file pawn moving up, with 56 as its promotion square a8; other files answer false.
// The defender holds within one step of a8, or from the c-file above the pawn's rank when the
// pawn's own king is also on the a-file.
bool rookPawnRule(int p, int K, int k) {
    if (fileNo(p) != 0) return false;
    if (distance[k][56] <= 1) return true;
    if (fileNo(K) != 0) return false;
    // A pawn on its starting rank is treated as one rank farther on.
    const int r = rankNo(p) == 1 ? 2 : rankNo(p);
    return fileNo(k) == 2 && rankNo(k) > r;
}

// Squares are compared as numbers, as the rule is written, without regard to the board's edges.
bool kingPawnRule(int p, int K, int k, int stm) {
    // Takes squares already turned so that the pawn moves up on files a-d; stm is 1 when the pawn
    // side is to move. The tests run in order, and whatever no case decides falls to rookPawnRule.
    if (k == p + 8) {
        if (rankNo(p) <= 5) return true;
        // Pawn on the seventh, king on the promotion square, pawn's king diagonally behind the
        // pawn: with the pawn side to move it is a draw by stalemate or loss of the pawn. With the
        // defender to move he must step out, so only the rook-pawn rule can save him.
        if (stm == 1) return (K == p - 7 || K == p - 9) ? true : rookPawnRule(p, K, k);
        return (K == p - 7 || K == p - 9) ? rookPawnRule(p, K, k) : true;
    }
    if (k == p + 16) {
        if (rankNo(p) <= 4 || stm == 0) return true;
        return (K == p - 1 || K == p + 1) ? rookPawnRule(p, K, k) : true;
    }
    if (K == p - 1 || K == p + 1) {
        // The kings face each other with one rank between and the pawn side must move, so the
        // defender has the opposition.
        if (k == K + 16 && stm == 1) return true;
        return rookPawnRule(p, K, k);
    }
    if (K == p + 7 || K == p + 8 || K == p + 9) {
        // With its king a rank ahead, the pawn may be no farther than the fourth rank; from the
        // fifth on that king stands on the sixth, where the opposition no longer holds the draw.
        if (rankNo(p) <= 3 && k == K + 16 && stm == 1) return true;
        return rookPawnRule(p, K, k);
    }
    return rookPawnRule(p, K, k);
}

}  // namespace

// Lowers scale entries for endings that are drawn or hard to win: first by material flags for each
// colour, then by exact signature. Every change goes through std::min, so a smaller scale set
// earlier survives.
void applyEndgameRecognisers(const Board& board, const PassiveMaterial& material, int scale[2]) {
    for (int colour = 0; colour < 2; ++colour) {
        const uint8_t flags = material.flags[colour];
        if (!(flags & (LonePawnWithBishops | LonePawnWeakBishop | KnightAndPawn))) continue;
        const Bitboard pawns = piecesOf(board, Pawn, colour);
        if (!pawns) continue;
        const int p = lowestSquare(pawns);
        const int enemyKing = board.kingSquare[colour ^ 1];
        const bool kingInFront = (aheadOnFile(p, colour) & squareBit[enemyKing]) != 0;
        if (flags & LonePawnWithBishops) {
            const int q = promotionSquare(p, colour);
            // A rook pawn whose bishops cannot cover the promotion square, with the enemy king
            // there or next to it. For a white h-pawn the square is h8, a dark one, so
            // light-squared bishops alone give 0.
            if ((fileOf(p) == 0 || fileOf(p) == 7) && isPassed(board, p, colour) && distance[enemyKing][q] <= 1 &&
                !hasBishopOnColourOf(board, colour, q))
                scale[colour] = std::min(scale[colour], 0);
        }
        if ((flags & LonePawnWeakBishop) && isPassed(board, p, colour) && kingInFront &&
            !hasBishopOnColourOf(board, colour, enemyKing))
            scale[colour] = std::min(scale[colour], 1);
        if ((flags & KnightAndPawn) && kingInFront && relativeRank(p, colour) < 6)
            scale[colour] = std::min(scale[colour], 1);
    }

    const Bitboard whitePawns = piecesOf(board, Pawn, White), blackPawns = piecesOf(board, Pawn, Black);
    const Bitboard pawns = whitePawns | blackPawns;
    // All pawns of one colour, a power of two of them (the known endings have exactly one).
    const int count = popCount(pawns);
    if (count == 0 || (whitePawns && blackPawns) || (count & (count - 1)) != 0) return;
    const int pawnSide = whitePawns ? White : Black;
    const uint32_t signature = board.materialSig;
    // Swapping the halves lets one table serve both colours: a black pawn against a white queen,
    // 0x20000001, becomes 0x00012000.
    const uint32_t asWhite = pawnSide == White ? signature : (signature << 16 | signature >> 16);
    for (const KnownEnding& known : knownEndings) {
        if (known.whitePawnSide != asWhite) continue;
        if (signatureDraw(board, known.ending, pawnSide)) {
            // Both entries are lowered, because the side with the piece cannot win these positions
            // either.
            scale[0] = std::min(scale[0], 1);
            scale[1] = std::min(scale[1], 1);
        }
        return;
    }
}

bool isRecognisedDraw(const Board& board) {
    // Cheap rejection before the material probe: more than two counted pieces on the board can
    // never match.
    if (board.pieceCount[0] + board.pieceCount[1] > 2) return false;
    const PassiveMaterial material = probeMaterial(board.materialSig, int8_t(board.state.eval.gamePhase));
    if (material.flags[0] & InsufficientMaterial) return true;
    if (!(material.flags[0] & PawnRecogniser)) return false;
    const uint32_t signature = board.materialSig;
    int pawnSide;
    bool withBishop;
    if (signature == 0x00010000u || signature == 0x00000001u) {
        pawnSide = signature == 0x00010000u ? White : Black;
        withBishop = false;
    } else if (signature == 0x00810000u || signature == 0x00000081u) {
        // 0x81 is one bishop (0x80) plus one pawn, in the upper half for White and the lower for
        // Black.
        pawnSide = signature == 0x00810000u ? White : Black;
        withBishop = true;
    } else {
        return false;
    }
    int p = lowestSquare(piecesOf(board, Pawn, pawnSide));
    int K = board.kingSquare[pawnSide], k = board.kingSquare[pawnSide ^ 1];
    int b = withBishop ? lowestSquare(piecesOf(board, Bishop, pawnSide)) : 0;
    // The same folding as in normalise. Without a bishop b is only a placeholder, and the king and
    // pawn rule does not read it.
    if (pawnSide == Black) p ^= 56, K ^= 56, k ^= 56, b ^= 56;
    if (fileOf(p) >= 4) p ^= 7, K ^= 7, k ^= 7, b ^= 7;
    if (!withBishop) return kingPawnRule(p, K, k, board.sideToMove == pawnSide ? 1 : 0);
    // After folding, the promotion square is a8, a light square, and an even rank-file parity
    // means a dark bishop that cannot cover it. Flipping changes square colours, so b must be
    // flipped together with the pawn.
    return fileOf(p) == 0 && distance[k][56] <= 1 && ((rankOf(b) ^ fileOf(b)) & 1) == 0;
}
