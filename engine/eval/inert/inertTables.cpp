// Start-up tables of the Inert evaluation: the material table over every combination of counts,
// the shelter tables unpacked from their pattern rows, and the passed-pawn square sets.
#include <algorithm>

#include "engine/eval/inert/inertEval.h"
#include "engine/eval/inert/inertTableData.h"
#include "engine/position/tables.h"

// Builds the lookup tables that the evaluation reads instead of working out material, king shelter
// and pawn geometry in each position. buildInertTables runs three independent builders, which
// combine the generated rows and the board masks of tables.h, so those masks must hold their
// values first. At run time inertMaterialOf turns the board's running material index into a value
// and flags, and the pawn analysis reads the shelter and pawn square tables. Nothing is written
// after start-up.
InertMaterialEntry inertMaterial[MaterialIndexCount];
int16_t shelterOwn[4096];
int16_t shelterStorm[4096];
Bitboard escortSquares[2][64];
Bitboard outsideSquare[2][2][64];
Bitboard supportSquares[2][64];
Bitboard stopAttackers[2][64];
Bitboard twoAheadAttackers[2][64];

namespace {

int storedException(const MaterialCounts& c) {
    // The key has three bits per pawn count, so eight white pawns would spill into the black pawn
    // field and read as one black pawn.
    if (c.pawns[0] > 7 || c.pawns[1] > 7) return -1;
    const uint32_t key = exceptionWord(c, 0);
    const int group = exceptionGroup(key);
    // Only rows with the same queens and rooks are scanned: a white queen against a black rook is
    // group 19. Stored values are never negative, which leaves -1 free to mean no match.
    for (int i = materialExceptionGroups[group][0]; i <= materialExceptionGroups[group][1]; ++i) {
        if ((materialExceptions[i] & ExceptionKeyMask) == key) return exceptionValue(materialExceptions[i]);
    }
    return -1;
}

uint16_t materialFlags(const MaterialCounts& c) {
    // The phase sits in the low byte, below the first flag bit. The full starting set gives 8 + 8
    // + 4 + 4 = 24.
    int flags = std::min(24, 4 * (c.queens[0] + c.queens[1]) + 2 * (c.rooks[0] + c.rooks[1]) + c.knights[0] +
                                 c.knights[1] + c.bishops[0] + c.bishops[1]);
    auto pieces = [&](int colour) { return c.knights[colour] + c.bishops[colour] + c.rooks[colour]; };
    // A queen alone does not set the flag, since pieces() leaves queens out.
    if (c.queens[White] && pieces(White)) flags |= WhiteAttacksKing;
    if (c.queens[Black] && pieces(Black)) flags |= BlackAttacksKing;
    auto onlyOneBishop = [&](int colour) {
        return c.bishops[colour] == 1 && c.knights[colour] + c.rooks[colour] + c.queens[colour] == 0;
    };
    if (onlyOneBishop(White) && onlyOneBishop(Black) && std::abs(c.pawns[White] - c.pawns[Black]) < 3)
        flags |= BishopsOnly;
    auto bare = [&](int colour) { return c.pawns[colour] + pieces(colour) + c.queens[colour] == 0; };
    auto canMate = [&](int colour) {
        const int minors = c.knights[colour] + c.bishops[colour];
        // Two knights are not enough, but two bishops or bishop and knight are.
        return c.queens[colour] + c.rooks[colour] > 0 || minors >= 3 || (minors == 2 && c.bishops[colour] > 0);
    };
    if (bare(White) && canMate(Black)) flags |= BlackMatesBareKing;
    if (bare(Black) && canMate(White)) flags |= WhiteMatesBareKing;
    return uint16_t(flags);
}

void buildMaterialTable() {
    int index = 0;
    MaterialCounts c{};
    // The nesting order defines the index and must agree with board.eval.materialIndex. From the
    // innermost loop out, one more unit adds 1 (white queen), 2, 4, 12, 36, 108, 324, 972, 2916
    // and 26244 (black pawn).
    for (c.pawns[Black] = 0; c.pawns[Black] <= 8; ++c.pawns[Black])
    for (c.pawns[White] = 0; c.pawns[White] <= 8; ++c.pawns[White])
    for (c.knights[Black] = 0; c.knights[Black] <= 2; ++c.knights[Black])
    for (c.knights[White] = 0; c.knights[White] <= 2; ++c.knights[White])
    for (c.bishops[Black] = 0; c.bishops[Black] <= 2; ++c.bishops[Black])
    for (c.bishops[White] = 0; c.bishops[White] <= 2; ++c.bishops[White])
    for (c.rooks[Black] = 0; c.rooks[Black] <= 2; ++c.rooks[Black])
    for (c.rooks[White] = 0; c.rooks[White] <= 2; ++c.rooks[White])
    for (c.queens[Black] = 0; c.queens[Black] <= 1; ++c.queens[Black])
    for (c.queens[White] = 0; c.queens[White] <= 1; ++c.queens[White]) {
        inertMaterial[index].value = int16_t(materialTableValue(c, pieceMix, storedException));
        inertMaterial[index].flags = materialFlags(c);
        ++index;
    }
}

void buildShelterTables() {
    for (int pattern = 0; pattern < 4096; ++pattern) {
        // Scanning from the end and stopping at the first hit gives the last matching row
        // precedence, so row order matters. A pattern that matches no row keeps 0.
        for (int row = ShelterPatternCount - 1; row >= 0; --row) {
            if ((pattern & shelterPatterns[row].mask) == shelterPatterns[row].required) {
                shelterOwn[pattern] = int16_t(shelterPatterns[row].own);
                shelterStorm[pattern] = int16_t(shelterPatterns[row].storm);
                break;
            }
        }
    }
}

// The square on `file` at relative rank index `rank` for `colour`.
int squareAt(int file, int rank, int colour) { return makeSquare(file, colour == White ? rank : 7 - rank); }

void buildSquareSets() {
    for (int colour = 0; colour < 2; ++colour) {
        const int step = colour == White ? 8 : -8;
        for (int s = 0; s < 64; ++s) {
            const int file = fileOf(s), rank = relativeRank(s, colour);  // rank: 0-based relative
            Bitboard escort = 0;
            if (rank >= 4 && rank <= 6) {
                for (int f = std::max(file - 1, 0); f <= std::min(file + 1, 7); ++f) {
                    // An edge pawn leaves out its own file: a white pawn on a6 gets only b7 and
                    // b8, while one on e6 gets d7, e7, f7, d8, e8 and f8.
                    if ((file == 0 || file == 7) && f == file) continue;
                    escort |= squareBit[squareAt(f, 6, colour)];
                    if (rank >= 5) escort |= squareBit[squareAt(f, 7, colour)];
                }
            }
            escortSquares[colour][s] = escort;

            for (int toMove = 0; toMove < 2; ++toMove) {
                Bitboard outside = 0;
                if (rank >= 1 && rank <= 6) {
                    // d is the number of pawn moves to promotion, with the double step saving one
                    // from the start rank. When the other side is to move, its king gains a step.
                    // A white pawn on e5 with White to move has d = 3, so the square spans files
                    // b-h and ranks 5-8.
                    int d = rank == 1 ? 5 : 7 - rank;
                    if (!toMove) d += 1;
                    Bitboard square = 0;
                    for (int t = 0; t < 64; ++t) {
                        if (std::abs(fileOf(t) - file) <= d && relativeRank(t, colour) >= 7 - d) square |= squareBit[t];
                    }
                    outside = ~square;
                }
                outsideSquare[colour][toMove][s] = outside;
            }

            // Leaves the adjacent-file squares level with or behind the pawn, where a friendly
            // pawn can still come to guard its advance.
            supportSquares[colour][s] = adjacentFiles[s] & ~(passedPawnMask[s][colour] & ~fileMask[file]);
            const int stop = s + step, twoAhead = s + 2 * step;
            // Squares a pawn of this colour would attack from the stop square are those from which
            // enemy pawns attack it: for a white pawn on e4 they are d6 and f6. The range test
            // covers pawns whose stop square is off the board.
            stopAttackers[colour][s] = stop >= 0 && stop < 64 ? pawnAttacks[stop][colour] : 0;
            twoAheadAttackers[colour][s] = twoAhead >= 0 && twoAhead < 64 ? pawnAttacks[twoAhead][colour] : 0;
        }
    }
}

}  // namespace

// Must finish before the first pawn probe, because pawn entries cache sums taken from the shelter
// tables.
void buildInertTables() {
    buildMaterialTable();
    buildShelterTables();
    buildSquareSets();
}

InertMaterialEntry inertMaterialOf(const Board& board) {
    const uint32_t sig = board.materialSig;
    const int whiteQueens = int(sig >> 29 & 7), blackQueens = int(sig >> 13 & 7);
    int index = board.eval.materialIndex;
    if (whiteQueens < 2 && blackQueens < 2) return inertMaterial[index];
    // Beyond one queen a side the index runs into the next field: flags by hand, and the value of
    // the material with one queen (the extra queens count through materialDiff).
    uint16_t flags = 0;
    const uint32_t blackHalf = sig & 0xFFFF, whiteHalf = sig >> 16;
    // Bits 4-12 of either half, so pawns and queens do not count as the supporting piece.
    const uint32_t minorsAndRooks = 0x1FF0;  // knight, bishop and rook fields
    if (blackQueens) {
        if (blackHalf & minorsAndRooks) flags |= BlackAttacksKing;
        // An empty half means a bare king, and the queen just tested is enough to mate it.
        // BishopsOnly cannot apply here, as it needs a board without queens.
        if (whiteHalf == 0) flags |= BlackMatesBareKing;
    }
    if (whiteQueens) {
        if (whiteHalf & minorsAndRooks) flags |= WhiteAttacksKing;
        if (blackHalf == 0) flags |= WhiteMatesBareKing;
    }
    // Each step removes one extra queen by its index weight, 2 for Black and 1 for White. Three
    // white queens take two steps and land on the entry for one.
    for (int q = blackQueens; q == 2 || q == 3; --q) index -= 2;
    for (int q = whiteQueens; q == 2 || q == 3; --q) index -= 1;
    return {flags, inertMaterial[index].value};
}
