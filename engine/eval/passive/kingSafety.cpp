// Opening king safety of the Passive evaluation: pawn shelter and storm in front of the king (and
// of the squares it may still castle to), and the heavy pieces and bishops bearing on its zone.
#include <algorithm>

#include "engine/eval/passive/passiveEval.h"
#include "engine/position/tables.h"

namespace {

// Per king square: squares at distance 1 or 2; squares on a file or rank through the zone; on a
// diagonal through the zone. Per queen square: the king squares whose diagonal set holds it.
Bitboard kingZone[64];
Bitboard zoneLines[64];
Bitboard zoneDiagonals[64];
Bitboard queenDiagonalKings[64];

// Shelter cost of the nearest own pawn in front, by its rank counted from the own side (8: none).
constexpr int shelterByRank[9] = {-13, 0, 11, 20, 27, 32, 35, 36, 36};
constexpr int stormByRank[8] = {0, 0, 60, 30, 10, 0, 0, 0};  // enemy pawn on the own third, fourth, fifth rank
// Indexed by the number of attackers, in 256ths of a point per weight unit: a lone attacker costs
// nothing, two cost 10 per unit, ten or more cost 20.
constexpr int attackWeight[16] = {0, 0, 2560, 3840, 4480, 4800, 4960, 5040, 5080, 5100,
                                  5120, 5120, 5120, 5120, 5120, 5120};


// Only own pawns ahead of the king on this file count; a pawn beside or behind it leaves the file
// at the full 36.
int fileShelter(const Board& board, int colour, int square, int file) {
    const Bitboard inFront = passedPawnMask[square][colour] & fileMask[file];
    const Bitboard pawns = piecesOf(board, Pawn, colour) & inFront;
    if (!pawns) return shelterByRank[8];
    const int nearest = colour == White ? lowestSquare(pawns) : highestSquare(pawns);
    return shelterByRank[relativeRank(nearest, colour)];
}

int fileStorm(const Board& board, int colour, int file) {
    const Bitboard pawns = piecesOf(board, Pawn, colour ^ 1) & fileMask[file];
    if (!pawns) return 0;
    const int front = colour == White ? lowestSquare(pawns) : highestSquare(pawns);
    return stormByRank[relativeRank(front, colour)];
}

int shelterAt(const Board& board, const PassiveMaterial& material, int colour, int square) {
    const int file = fileOf(square);
    // The king's own file counts double. With no pawns in front, a king on an edge file totals 108
    // and one elsewhere 144.
    int value = 2 * fileShelter(board, colour, square, file);
    if (file > 0) value += fileShelter(board, colour, square, file - 1);
    if (file < 7) value += fileShelter(board, colour, square, file + 1);
    const int enemyPieces = material.pieceValue[colour ^ 1];
    // 1700 / 17 is 100 percent, so the factor starts at 1 and only raises the cost. Against a full
    // set of pieces (3255) it is 191 percent: 60 becomes 114.
    if (value > 22 && enemyPieces > 1700) value = value * (enemyPieces / 17) / 100;
    // Unmoved pawns on all the files sum to 0, yet such a shelter is still charged 11, as with f2,
    // g2 and h2 for a king on g1.
    if (value == 0) value = 11;
    for (int f = std::max(file - 1, 0); f <= std::min(file + 1, 7); ++f) value += fileStorm(board, colour, f);
    return value;
}

bool hasPawns(const Board& board, int colour, std::initializer_list<int> squares) {
    for (int square : squares) {
        // Squares are given from White's side; XOR 56 flips the rank, so g2 (14) becomes g7 (54)
        // for Black.
        const int s = colour == White ? square : square ^ 56;
        if (board.squares[s] != makePiece(colour, Pawn)) return false;
    }
    return true;
}

// Fianchetto-like shelters that stand without further scrutiny.
bool soundShelter(const Board& board, int colour) {
    const int king = colour == White ? board.kingSquare[colour] : board.kingSquare[colour] ^ 56;
    constexpr int a1 = 0, b1 = 1, g1 = 6, h1 = 7, a2 = 8, b2 = 9, c2 = 10, f2 = 13, g2 = 14, h2 = 15;
    constexpr int a3 = 16, b3 = 17, g3 = 22, h3 = 23;
    if (king == g1 || king == h1) {
        return (hasPawns(board, colour, {g2}) && (hasPawns(board, colour, {h2}) || hasPawns(board, colour, {h3}))) ||
               hasPawns(board, colour, {f2, g3, h2});
    }
    if (king == a1 || king == b1) {
        return (hasPawns(board, colour, {b2}) && (hasPawns(board, colour, {a2}) || hasPawns(board, colour, {a3}))) ||
               hasPawns(board, colour, {a2, b3, c2});
    }
    return false;
}

// Counts the enemy rooks, bishops and queens whose attacks reach the zone, weighs them 2, 1 and 4,
// and multiplies the weight sum by a factor that grows with the count.
int attackPenalty(const Board& board, int colour) {
    const int king = board.kingSquare[colour], enemy = colour ^ 1;
    const Bitboard zone = kingZone[king];
    int count = 0, weight = 0;
    // A rook that shares no file or rank with a zone square cannot attack one, so this mask saves
    // the attack lookup without losing a rook.
    for (Bitboard set = piecesOf(board, Rook, enemy) & zoneLines[king]; set; set = withoutLowest(set)) {
        if (rookAttacksFrom(board, lowestSquare(set)) & zone) ++count, weight += 2;
    }
    for (Bitboard set = piecesOf(board, Bishop, enemy) & zoneDiagonals[king]; set; set = withoutLowest(set)) {
        if (bishopAttacksFrom(board, lowestSquare(set)) & zone) ++count, weight += 1;
    }
    for (Bitboard set = piecesOf(board, Queen, enemy) & (zoneLines[king] | zoneDiagonals[king]); set;
         set = withoutLowest(set)) {
        const int q = lowestSquare(set);
        if ((rookAttacksFrom(board, q) & zone) ||
            ((queenDiagonalKings[q] & squareBit[king]) && (bishopAttacksFrom(board, q) & zone)))
            ++count, weight += 4;
    }
    // Queen and rook give count 2 and weight 6, so 2560 * 6 / 256 = 60. A bishop on top gives
    // count 3, weight 7 and 105.
    return (attackWeight[std::min(count, 15)] * weight) >> 8;
}

}  // namespace

// Must run before the first evaluation: until then the sets are all empty and attackPenalty
// returns 0. The distance, mask and square tables it reads have to be filled earlier still.
void buildKingZones() {
    for (int k = 0; k < 64; ++k) {
        kingZone[k] = zoneLines[k] = zoneDiagonals[k] = 0;
        for (int s = 0; s < 64; ++s) {
            if (distance[k][s] == 1 || distance[k][s] == 2) kingZone[k] |= squareBit[s];
        }
        for (int s = 0; s < 64; ++s) {
            if (!(kingZone[k] & squareBit[s])) continue;
            zoneLines[k] |= fileMask[fileOf(s)] | rankMask[rankOf(s)];
            for (int t = 0; t < 64; ++t) {
                if (std::abs(fileOf(t) - fileOf(s)) == std::abs(rankOf(t) - rankOf(s))) zoneDiagonals[k] |= squareBit[t];
            }
        }
    }
    // Inverts zoneDiagonals, so it has to wait until the sets of all king squares are complete.
    for (int q = 0; q < 64; ++q) {
        queenDiagonalKings[q] = 0;
        for (int k = 0; k < 64; ++k) {
            if (zoneDiagonals[k] & squareBit[q]) queenDiagonalKings[q] |= squareBit[k];
        }
    }
}

int kingSafetyPenalty(const Board& board, const PassiveMaterial& material, int colour) {
    int penalty = 0;
    if (!soundShelter(board, colour)) {
        const int king = board.kingSquare[colour];
        const int here = shelterAt(board, material, colour, king);
        // Starting from the present square means that a castling right can lower the shelter cost
        // but never raise it.
        int best = here;
        const int castling = board.state.castling;
        const bool shortRight = castling & (colour == White ? CastleWhiteShort : CastleBlackShort);
        const bool longRight = castling & (colour == White ? CastleWhiteLong : CastleBlackLong);
        const int backRank = colour == White ? 0 : 56;
        if (shortRight) best = std::min(best, shelterAt(board, material, colour, backRank + 6));
        if (longRight) best = std::min(best, shelterAt(board, material, colour, backRank + 1));
        // Half the gain from castling is credited in advance. Without storm and against full
        // pieces, a king on e1 behind d4, e4 and f2 costs 114 and g1 behind f2, g2 and h2 costs
        // 11; with only the short right left the result is 62.
        penalty += (best + here) / 2;
    }
    return penalty + attackPenalty(board, colour);
}
