// The Inert evaluation: material from the table at the board's materialIndex, incremental
// piece-square sums, a piece walk with mobility and king attack, pawn structure and shelter from
// the pawn table, passed pawns, patterns, and the two sums blended by the phase. Units are
// 1/32 centipawn until the final division.
#include "engine/eval/evaluate.h"

#include <algorithm>

#include "engine/eval/inert/inertEval.h"
#include "engine/eval/inert/materialFormula.h"
#include "engine/eval/bareKingDrive.h"
#include "engine/position/attacks.h"
#include "engine/eval/pawnGeometry.h"
#include "engine/eval/squareColours.h"
#include "engine/position/tables.h"

namespace {

// Scores a position through two parallel totals, A weighted by the phase and B by 24 minus the
// phase. inertEvaluate first lets bareKingMate answer, which skips the other terms; otherwise it
// fetches the pawn entry and walks both sides early, because kingDanger reads the opposing walk
// and passedPawns compares the attack sets of both. Walk, pawn and passer terms are summed at
// double scale and halved, while material, piece-square sums, king danger and patterns enter
// whole. Walks, king danger and passers are computed per colour and subtracted here; patterns and
// bareKingMate already take White's view.
constexpr int attackCountFactor[16] = {0, -1, 37, 71, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100};
constexpr int attackerWeight[8] = {0, 0, 1882, 836, 1332, 1064, 0, 0};  // by piece type
constexpr int kingFileSlot[8] = {0, 0, 0, 1, 1, 2, 2, 2};
constexpr int passedA[8] = {0, 0, 0, 978, 2900, 5800, 9642, 9642};
constexpr int passedB[8] = {292, 292, 292, 672, 1418, 2546, 4040, 4040};
constexpr int freeOwn[8] = {0, 0, 0, 52, 156, 314, 524, 524};
constexpr int freeEnemy[8] = {0, 0, 0, 266, 788, 1576, 2622, 2622};
constexpr int freeSafe[8] = {0, 0, 0, 202, 600, 1202, 2000, 2000};
constexpr int kingFar[8] = {0, 0, 0, 262, 778, 1558, 2590, 2590};
constexpr int kingNear[8] = {0, 0, 0, 132, 390, 782, 1300, 1300};
// Goes into the halved B sum: 51200 / 2 / 32 is 800 centipawns at phase 0 and nothing at phase 24.
constexpr int UnstoppablePasser = 51200;
// Enters both totals unhalved, so the phase does not change its worth of 3604 / 32, about 113
// centipawns.
constexpr int TrappedBishop = 3604;
constexpr int BlockedPiece = 3840;

// Knight outposts from White's side (a1 first); Black reads the rank-mirrored square.
// clang-format off
constexpr int8_t knightOutpost[64] = {
    0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0,
    0, 2, 4, 10, 10, 4, 2, 0,
    0, 2, 4, 10, 10, 4, 2, 0,
    0, 0, 4, 10, 10, 4, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0,
};
// clang-format on


// One side's piece walk, from its own point of view.
struct SideWalk {
    WalkPair knights, bishops, rooks, queens;
    // Pieces that reach the enemy king's zone, plus one for the pawns together, however many of
    // them do.
    int attackers = 0;
    int weights = 0;
    Bitboard attacks = 0;  // pawns, pieces and king
};

SideWalk walkSide(const Board& board, int colour, uint16_t flags) {
    SideWalk walk;
    const int enemy = colour ^ 1;
    const Bitboard enemyPawnAttacks = pawnAttackSpan(pawnsOf(board, enemy), enemy);
    const Bitboard ownPawnAttacks = pawnAttackSpan(pawnsOf(board, colour), colour);
    // Mobility counts squares that hold no own man and that no enemy pawn attacks; captures
    // therefore count.
    const Bitboard area = ~enemyPawnAttacks & ~piecesOf(board, colour);
    const Bitboard ownPawns = piecesOf(board, Pawn, colour), enemyPawns = piecesOf(board, Pawn, enemy);
    const int enemyKing = board.kingSquare[enemy];
    const Bitboard enemyZone = kingAttacks[enemyKing];
    // Gates only the rook's king-file bonus; attackers and weights are gathered regardless, and
    // inertEvaluate tests the same flags before it calls kingDanger.
    const bool attacking = flags & (colour == White ? WhiteAttacksKing : BlackAttacksKing);
    walk.attacks = ownPawnAttacks | kingAttacks[board.kingSquare[colour]];
    // Pawns raise the count but add no weight, so they only strengthen a piece attack: one piece
    // of weight 1882 alone gives -1 * 1882 / 64 = -29, but with pawn support 37 * 1882 / 64 =
    // 1088.
    if (ownPawnAttacks & enemyZone) walk.attackers = 1;
    auto countAttacker = [&](Bitboard attacks, int type) {
        walk.attacks |= attacks;
        if (attacks & enemyZone) {
            ++walk.attackers;
            walk.weights += attackerWeight[type];
        }
    };
    const int seventhRank = colour == White ? 6 : 1;
    // The seventh rank pays only while enemy pawns stand on it or the enemy king is held on the
    // rank behind it.
    const bool seventhMatters = (enemyPawns & rankMask[seventhRank]) || relativeRank(enemyKing, colour) == 7;

    for (Bitboard set = piecesOf(board, Knight, colour); set; set = withoutLowest(set)) {
        const int s = lowestSquare(set);
        const Bitboard attacks = knightAttacks[s];
        const int mobility = popCount(attacks & area);
        // The squares an enemy pawn on s would attack are exactly those from which own pawns
        // defend s. With no such defender the outpost value is multiplied by zero.
        const int defenders = popCount(pawnAttacks[s][enemy] & ownPawns);
        walk.knights.a += mobility * 28 + knightOutpost[colour == White ? s : s ^ 56] * defenders;
        walk.knights.b += mobility * 242;
        countAttacker(attacks, Knight);
    }
    for (Bitboard set = piecesOf(board, Bishop, colour); set; set = withoutLowest(set)) {
        const int s = lowestSquare(set);
        const Bitboard attacks = bishopAttacksFrom(board, s);
        const int mobility = popCount(attacks & area);
        walk.bishops.a += mobility * 298;
        walk.bishops.b += mobility * 232;
        countAttacker(attacks, Bishop);
    }
    for (Bitboard set = piecesOf(board, Rook, colour); set; set = withoutLowest(set)) {
        const int s = lowestSquare(set);
        const Bitboard attacks = rookAttacksFrom(board, s);
        const int mobility = popCount(attacks & area);
        walk.rooks.a += mobility * 168;
        walk.rooks.b += mobility * 158;
        const Bitboard ahead = aheadOnFile(s, colour);
        // The file bonuses nest: an own pawn ahead cancels them all, while an enemy pawn ahead
        // cancels only the open-file part. A rook on an open file leading to the king collects 128
        // + 1942 + 242 + 1706 = 4018 in a, about 63 centipawns at phase 24 after halving.
        if (!(ahead & ownPawns)) {
            walk.rooks.a += 128;
            walk.rooks.b += 512;
            if (!(ahead & enemyPawns)) {
                walk.rooks.a += 1942;
                walk.rooks.b += 344;
            }
            if (attacking && (ahead & enemyZone)) {
                walk.rooks.a += 242;
                if (ahead & squareBit[enemyKing]) walk.rooks.a += 1706;
            }
        }
        if (relativeRank(s, colour) == 6 && seventhMatters) {
            walk.rooks.a += 492;
            walk.rooks.b += 2052;
        }
        countAttacker(attacks, Rook);
    }
    for (Bitboard set = piecesOf(board, Queen, colour); set; set = withoutLowest(set)) {
        const int s = lowestSquare(set);
        const Bitboard attacks = queenAttacksFrom(board, s);
        const int mobility = popCount(attacks & area);
        walk.queens.a += mobility * 108;
        walk.queens.b += mobility * 74;
        if (relativeRank(s, colour) == 6 && seventhMatters) walk.queens.b += 2840;
        countAttacker(attacks, Queen);
    }
    return walk;
}

// The penalty of `colour`'s king in A: the enemy's attack on its zone and its pawn shelter.
int kingDanger(const Board& board, const InertPawns& pawns, const SideWalk& enemyWalk, int colour) {
    // The count is capped at the table's last index. Two attackers weighing 1882 and 836 give 37 *
    // 2718 / 64 = 1571; from four attackers on, the factor stays at 100.
    const int attack = attackCountFactor[std::min(enemyWalk.attackers, 15)] * enemyWalk.weights / 64;
    // Three shelter slots cover the files: 0 for a to c, 1 for d and e, 2 for f to h.
    const int s = pawns.shelterSlots[colour][kingFileSlot[fileOf(board.kingSquare[colour])]];
    int m = s;
    const int castling = board.state.castling;
    // A castling right lets the king count the shelter it could still move to, but only if that
    // penalty is lower than the present one.
    if (castling & (colour == White ? CastleWhiteShort : CastleBlackShort)) m = std::min(m, int(pawns.shelterSlots[colour][2]));
    if (castling & (colour == White ? CastleWhiteLong : CastleBlackLong)) m = std::min(m, int(pawns.shelterSlots[colour][0]));
    // Possible shelter earns half credit: 600 where the king stands and 200 after castling give
    // 400. Without castling rights m equals s and the present penalty counts in full.
    return attack + (s + m) / 2;
}

// Passed pawns of one colour, from its own point of view.
WalkPair passedPawns(const Board& board, const InertPawns& pawns, const SideWalk* walks, int colour) {
    WalkPair result;
    const int enemy = colour ^ 1;
    const bool enemyHasPieces = board.pieceCount[enemy] > 0;
    // Each set bit is a file, and clearing the lowest bit steps to the next. Only the most
    // advanced pawn on a file is scored, so a doubled pawn behind it adds nothing.
    for (int files = pawns.passedFiles[colour]; files; files &= files - 1) {
        const Bitboard onFile = piecesOf(board, Pawn, colour) & fileMask[__builtin_ctz(unsigned(files))];
        if (!onFile) continue;
        const int p = mostAdvanced(onFile, colour);
        const int r = relativeRank(p, colour);
        if (r == 7) continue;  // on its last rank (set-up only): no square ahead
        const int f = frontSquare(p, colour);
        const Bitboard ahead = aheadOnFile(p, colour);
        result.a += passedA[r];
        result.b += passedB[r];
        const bool noOwnAhead = !(ahead & piecesOf(board, colour));
        if (!enemyHasPieces) {
            const int toMove = board.sideToMove == colour ? 1 : 0;
            // Either condition is enough: the enemy king stands in the outsideSquare set, which
            // depends on who is to move, with no own man in the way, or the own king stands on an
            // escort square. The second does not ask for a clear path.
            if ((noOwnAhead && (outsideSquare[colour][toMove][p] & squareBit[board.kingSquare[enemy]])) ||
                (escortSquares[colour][p] & squareBit[board.kingSquare[colour]]))
                result.b += UnstoppablePasser;
        } else {
            if (noOwnAhead) result.b += freeOwn[r];
            if (!(ahead & piecesOf(board, enemy))) result.b += freeEnemy[r];
            // A square ahead spoils this bonus only if the enemy attacks it and the own side does
            // not; the number of attackers on either side is not compared.
            if (!(ahead & walks[enemy].attacks & ~walks[colour].attacks)) result.b += freeSafe[r];
        }
        // Distances are measured to the square in front of the pawn. With r = 5, the enemy king 5
        // steps away and the own king 1, this adds 1558 * 5 - 782 = 7008. Up to r = 2 both weights
        // are zero.
        result.b += kingFar[r] * distance[board.kingSquare[enemy]][f] - kingNear[r] * distance[board.kingSquare[colour]][f];
    }
    return result;
}

// Gives the net of both sides from White's view: Black's misplaced pieces add, White's subtract.
WalkPair patterns(const Board& board) {
    auto at = [&](int square, int piece) { return board.squares[square] == piece; };
    auto occupiedAt = [&](int square) { return board.squares[square] != NoPiece; };
    constexpr int a1 = 0, b1 = 1, c1 = 2, f1 = 5, g1 = 6, h1 = 7, a2 = 8, c2 = 10, d2 = 11, e2 = 12, f2 = 13;
    constexpr int h2 = 15, a3 = 16, b3 = 17, d3 = 19, e3 = 20, g3 = 22, h3 = 23, b4 = 25, g4 = 30;
    const int bb = makePiece(Black, Bishop), wb = makePiece(White, Bishop);
    const int bp = makePiece(Black, Pawn), wp = makePiece(White, Pawn);
    const int bk = makePiece(Black, King), wk = makePiece(White, King);
    const int br = makePiece(Black, Rook), wr = makePiece(White, Rook);
    // A bishop shut in by an enemy pawn (x ^ 56 mirrors a square by rank).
    auto trapped = [&](int bishop, int pawn, int flip) {
        // With flip 0 the first pair is a bishop on a2 and a pawn on b3; with flip 56 it is a7 and
        // b6. The pairs are joined by "or", so a side pays once even if several match.
        return (at(a2 ^ flip, bishop) && at(b3 ^ flip, pawn)) || (at(b1 ^ flip, bishop) && at(c2 ^ flip, pawn)) ||
               (at(a3 ^ flip, bishop) && at(b4 ^ flip, pawn)) || (at(h2 ^ flip, bishop) && at(g3 ^ flip, pawn)) ||
               (at(g1 ^ flip, bishop) && at(f2 ^ flip, pawn)) || (at(h3 ^ flip, bishop) && at(g4 ^ flip, pawn));
    };
    WalkPair result;
    if (trapped(bb, wp, 0)) result.a += TrappedBishop, result.b += TrappedBishop;
    if (trapped(wb, bp, 56)) result.a -= TrappedBishop, result.b -= TrappedBishop;
    // The bishop on c8 is blocked by its own d7 pawn, which cannot advance because a man of either
    // colour stands on d6. This touches A only, so it fades as the phase falls.
    if (at(c1 ^ 56, bb) && at(d2 ^ 56, bp) && occupiedAt(d3 ^ 56)) result.a += BlockedPiece;
    if (at(f1 ^ 56, bb) && at(e2 ^ 56, bp) && occupiedAt(e3 ^ 56)) result.a += BlockedPiece;
    // A king on b8 or c8 shuts in its own rook in the corner region; the next test covers the
    // other wing, and the last four lines mirror these for White.
    if ((at(b1 ^ 56, bk) || at(c1 ^ 56, bk)) && (at(a1 ^ 56, br) || at(b1 ^ 56, br) || at(a2 ^ 56, br)))
        result.a += BlockedPiece;
    if ((at(f1 ^ 56, bk) || at(g1 ^ 56, bk)) && (at(g1 ^ 56, br) || at(h1 ^ 56, br) || at(h2 ^ 56, br)))
        result.a += BlockedPiece;
    if (at(c1, wb) && at(d2, wp) && occupiedAt(d3)) result.a -= BlockedPiece;
    if (at(f1, wb) && at(e2, wp) && occupiedAt(e3)) result.a -= BlockedPiece;
    if ((at(b1, wk) || at(c1, wk)) && (at(a1, wr) || at(b1, wr) || at(a2, wr))) result.a -= BlockedPiece;
    if ((at(f1, wk) || at(g1, wk)) && (at(g1, wr) || at(h1, wr) || at(h2, wr))) result.a -= BlockedPiece;
    return result;
}

// Mate against a bare king; answers false when the full evaluation must run.
bool bareKingMate(const Board& board, uint16_t flags, int value, int& v) {
    int attacker;
    if (flags & BlackMatesBareKing) attacker = Black;
    else if (flags & WhiteMatesBareKing) attacker = White;
    else return false;
    int drive;
    if (!bareKingDrive(board, attacker, drive)) return false;
    // The drive is already in centipawns while value is in 1/32 units, hence the division before
    // they are added.
    v = drive + value / 32;
    return true;
}

}  // namespace

// Passing null for termsOut only discards the breakdown; the score is computed the same way.
int inertEvaluate(const Board& board, InertTerms* termsOut) {
    InertTerms scratch;
    InertTerms& t = termsOut ? *termsOut : scratch;
    const InertMaterialEntry material = inertMaterialOf(board);
    const uint16_t flags = material.flags;
    const int value = material.value + board.eval.materialDiff * MaterialUnitValue;
    t.flags = flags;
    t.phase = flags & PhaseMask;
    t.materialValue = material.value;
    t.material = value;
    int v;
    if (bareKingMate(board, flags, value, v)) {
        t.exit = InertExit::BareKingMate;
    } else {
        t.pieceSquares = {board.eval.pstSum[0], board.eval.pstSum[1]};
        int A = t.pieceSquares.a + value, B = t.pieceSquares.b + value;
        const InertPawns pawns = probeInertPawns(board);
        t.pawns = {pawns.pawnA, pawns.pawnB};
        // The initialiser order must match the colour numbers, because the walks are read back as
        // walks[Black] and walks[White].
        SideWalk walks[2] = {walkSide(board, Black, flags), walkSide(board, White, flags)};
        auto net = [&](WalkPair SideWalk::*part) {
            return WalkPair{(walks[White].*part).a - (walks[Black].*part).a, (walks[White].*part).b - (walks[Black].*part).b};
        };
        t.knights = net(&SideWalk::knights);
        t.bishops = net(&SideWalk::bishops);
        t.rooks = net(&SideWalk::rooks);
        t.queens = net(&SideWalk::queens);
        // Each king is judged by the other side's walk. Without the attacker's flag kingDanger is
        // not called, so its shelter part is left out along with the attack.
        if (flags & BlackAttacksKing) t.kingDanger[White] = kingDanger(board, pawns, walks[Black], White);
        if (flags & WhiteAttacksKing) t.kingDanger[Black] = kingDanger(board, pawns, walks[White], Black);
        A += t.kingDanger[Black] - t.kingDanger[White];
        const WalkPair whitePassers = passedPawns(board, pawns, walks, White);
        const WalkPair blackPassers = passedPawns(board, pawns, walks, Black);
        t.passers = {whitePassers.a - blackPassers.a, whitePassers.b - blackPassers.b};
        t.patterns = patterns(board);
        A += t.patterns.a;
        B += t.patterns.b;
        const int a = t.pawns.a + t.knights.a + t.bishops.a + t.rooks.a + t.queens.a + t.passers.a;
        const int b = t.pawns.b + t.knights.b + t.bishops.b + t.rooks.b + t.queens.b + t.passers.b;
        A += a / 2;
        B += b / 2;
        // Halves the complete totals, material included, so this must come after every term has
        // been added.
        if ((flags & BishopsOnly) && bishopsOnOppositeColours(board)) {
            A /= 2;
            B /= 2;
            t.bishopsHalved = true;
        }
        t.A = A;
        t.B = B;
        const int p = t.phase;
        // Dividing by 768 = 24 * 32 removes both the phase weight and the unit. With A = 3200, B =
        // 6400 and p = 12 the blend is 150, and v becomes 153.
        v = ((24 - p) * B + p * A) / 768 + 3;
    }
    t.whiteView = v;
    // The 3 added above favours the side to move: a blend of 150 gives White 153, while Black gets
    // 6 - 153 = -147, which is -150 + 3.
    t.final = board.sideToMove == White ? v : 6 - v;
    return t.final;
}

void buildEvalTables() {
    buildInertPst();
    buildInertTables();
}

void clearEvalCaches() { clearInertPawnTable(); }

// No cache is indexed by the position key.
void prefetchEvaluation(uint64_t) {}

int evaluate(const Board& board) { return inertEvaluate(board, nullptr); }
