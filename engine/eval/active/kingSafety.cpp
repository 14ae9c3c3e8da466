// King safety and development terms.
#include "engine/eval/active/kingSafety.h"

#include <algorithm>

#include "engine/eval/active/evalTables.h"
#include "engine/eval/pawnGeometry.h"
#include "engine/eval/active/searchStart.h"

namespace {

// Scores how well the kings are housed and how far development has gone, with the public results
// from White's view: a penalty lowers the score for White and raises it for Black. kingShelter
// computes an index for each king, stores both in the material record and looks up their
// penalties. kingAttack reads those stored indexes to scale the attack points, so kingShelter must
// have run on the same record first. endgameKings relies on material.allPawns being set, since the
// wings that hold pawns choose its table.
constexpr int BlockedCPawnPenalty = 6;
constexpr int BlockedCentrePawnPenalty = 12;
constexpr int QueenOutEarlyPenalty = 12;
constexpr int UncastledPenalty = 30;
constexpr int KingOppositeSidePenalty = 3;
constexpr int FianchettoHolePenalty = 3;
constexpr int OpenCentreSideFile = 2;
constexpr int OpenCentreKingFile = 4;
constexpr int ShutInKingPenalty = 12;
constexpr int ShutInRookPenalty = 30;

// Mirrors a square for Black's view: ranks reversed, files kept.
int relativeSquare(int square, int colour) { return colour == White ? square : square ^ 56; }
// File and rank are given as White sees them: file 2, rank 2 is c3 for White and c6 for Black.
Bitboard relativeBit(int file, int rank, int colour) {
    return squareBit[relativeSquare(makeSquare(file, rank), colour)];
}
bool fileIsOpen(const PawnInfo& record, int file) { return (record.openFiles >> file) & 1; }
int castlingRightsOf(int castling, int colour) {
    return colour == White ? castling & (CastleWhiteShort | CastleWhiteLong)
                           : castling & (CastleBlackShort | CastleBlackLong);
}
int shortRight(int colour) { return colour == White ? CastleWhiteShort : CastleBlackShort; }
// Shelter indexes are plain sums that can leave the table, so 70 reads entry 63 and -2 reads entry
// 0.
int clampIndex(int index) { return std::clamp(index, 0, 63); }

// Open d-, e- and f-files in front of an uncastled king.
int openCentre(const PawnInfo& record, int leftFile) {
    // The middle file weighs double: with leftFile 3, open d- and e-files give 2 + 4 = 6.
    return (fileIsOpen(record, leftFile) ? OpenCentreSideFile : 0) +
           (fileIsOpen(record, leftFile + 1) ? OpenCentreKingFile : 0) +
           (fileIsOpen(record, leftFile + 2) ? OpenCentreSideFile : 0);
}

// Starts from a base for the king's square, adds wing and centre terms chosen by the castling
// rights, and halves the whole sum at the end if the enemy has no queen. It writes kingRef only
// for a king on the a- or h-file without castling rights; otherwise the entry keeps the value it
// had.
int shelterIndex(const Board& board, const PawnInfo& record, MaterialInfo& material, int colour) {
    int enemy = otherColour(colour);
    int king = board.kingSquare[colour];
    int enemyKing = board.kingSquare[enemy];
    bool enemyHasQueen = material.queenCount[enemy] != 0;
    Bitboard ownPawns = pawnsOf(board, colour);
    Bitboard enemyBishopsAndPawns = piecesOf(board, Bishop, enemy) | pawnsOf(board, enemy);
    int rights = castlingRightsOf(board.state.castling, colour);
    // Xor 63 flips files as well as ranks, so a Black king on g8 (62) reads entry 1.
    // relativeSquare keeps the files and would read a different entry.
    int index = kingBase[colour == White ? king : king ^ 63];
    if (rights == 0) {
        if (fileOf(king) <= 3) {
            if (fileOf(king) == 0) material.kingRef[colour] = int8_t(king + 1);
            index += record.queenWing[colour];
            // Only the side in rootSide is charged for kings on opposite wings, so the same
            // position can score differently under another rootSide.
            if (colour == rootSide && fileOf(enemyKing) >= 4) index += KingOppositeSidePenalty;
            // A missing b2 pawn counts only while an enemy bishop or pawn stands on c3 and the
            // enemy still has a queen.
            if (!(ownPawns & relativeBit(1, 1, colour)) && (enemyBishopsAndPawns & relativeBit(2, 2, colour)) &&
                enemyHasQueen)
                index += FianchettoHolePenalty;
            if (fileOf(king) == 3) index += openCentre(record, 2);
        } else {
            if (fileOf(king) == 7) material.kingRef[colour] = int8_t(king - 1);
            index += record.kingWing[colour];
            if (colour == rootSide && fileOf(enemyKing) <= 3) index += KingOppositeSidePenalty;
            if (!(ownPawns & relativeBit(6, 1, colour)) && (enemyBishopsAndPawns & relativeBit(5, 2, colour)) &&
                enemyHasQueen)
                index += FianchettoHolePenalty;
            if (fileOf(king) == 4) index += openCentre(record, 3);
        }
    } else {
        // Clearing the lowest set bit leaves zero when a single right remains. Half of that wing's
        // shelter is then added; with both rights left, neither wing is.
        bool oneRight = (rights & (rights - 1)) == 0;
        if (oneRight)
            index += rights == shortRight(colour) ? record.kingWing[colour] / 2 : record.queenWing[colour] / 2;
        index += openCentre(record, 3);
    }
    if (!enemyHasQueen) index /= 2;
    return index;
}

// Table value for one king in the endgame; Black reads the centre table fully mirrored and the
// wing tables with the ranks mirrored only.
const SquareTable& endgameKingTable(Bitboard allPawns) {
    constexpr Bitboard QueenSideFiles = 0x0F0F0F0F0F0F0F0FULL;
    constexpr Bitboard KingSideFiles = 0xF0F0F0F0F0F0F0F0ULL;
    bool queenSide = (allPawns & QueenSideFiles) != 0;
    bool kingSide = (allPawns & KingSideFiles) != 0;
    if (queenSide && kingSide) return kingCentre;
    // Without any pawns both flags are false and the queen-side table is used.
    return kingSide ? kingKingside : kingQueenside;
}

}  // namespace

// Terms are collected as positive penalties for either colour, and the sign for White's view is
// applied only on return.
int development(const Board& board, const PawnInfo& record, int colour) {
    Bitboard ownPawns = pawnsOf(board, colour);
    Bitboard minors = piecesOf(board, Knight, colour) | piecesOf(board, Bishop, colour);
    Bitboard occupancy = occupied(board);
    // Squares named from White's side; Black's are the rank mirror.
    auto own = [&](Bitboard set, int file, int rank) { return (set & relativeBit(file, rank, colour)) != 0; };
    int penalty = 0;
    if (!own(ownPawns, 4, 3) && own(ownPawns, 3, 3) && own(ownPawns, 2, 1) && own(minors, 2, 2))
        penalty += BlockedCPawnPenalty;
    // A piece of either colour on d3 or e3 blocks the pawn behind it; two blocked pawns still cost
    // a single 12.
    if ((own(occupancy, 3, 2) && own(ownPawns, 3, 1)) || (own(occupancy, 4, 2) && own(ownPawns, 4, 1)))
        penalty += BlockedCentrePawnPenalty;
    int rights = castlingRightsOf(board.state.castling, colour);
    // The test is for the own queen on d1, so a queen that was traded off is charged like one that
    // moved out.
    if (rights != 0 && board.squares[relativeSquare(3, colour)] != makePiece(colour, Queen))
        penalty += QueenOutEarlyPenalty;
    if (rights != 0 && (rights & (rights - 1)) == 0) {
        bool isShort = rights == shortRight(colour);
        int kingSide = record.kingWing[colour];
        int queenSide = record.queenWing[colour];
        int castleWing = isShort ? kingSide : queenSide;
        int otherWing = isShort ? queenSide : kingSide;
        // Charged when the wing that can no longer be castled to has the lower index. With only
        // the short right left and wings of 10 and 4, entry 2 * (10 - 4) = 12 is read.
        if (otherWing < castleWing) penalty += shelterPenalty[colour][clampIndex(2 * (castleWing - otherWing))];
    }
    if (rights != 0) penalty += UncastledPenalty;
    return colour == White ? -penalty : penalty;
}

int kingShelter(const Board& board, const PawnInfo& record, MaterialInfo& material) {
    for (int colour = Black; colour <= White; ++colour)
        material.shelter[colour] = shelterIndex(board, record, material, colour);
    return shelterPenalty[Black][clampIndex(material.shelter[Black])] -
           shelterPenalty[White][clampIndex(material.shelter[White])];
}

int endgameKings(const Board& board, const MaterialInfo& material) {
    const SquareTable& table = endgameKingTable(material.allPawns);
    // The table's address selects the mirror, so endgameKingTable must return the table itself and
    // not a copy. A Black king on g8 (62) reads entry 1 of the centre table but entry 6 of a wing
    // table.
    int blackMirror = &table == &kingCentre ? 63 : 56;
    return table[board.kingSquare[White]] - table[board.kingSquare[Black] ^ blackMirror];
}

int backRank(const Board& board) {
    int score = 0;
    for (int colour = Black; colour <= White; ++colour) {
        int king = board.kingSquare[colour];
        if (relativeRank(king, colour) != 0) continue;
        int sign = colour == White ? -1 : 1;
        Bitboard secondRank = rankMask[colour == White ? 1 : 6];
        // For a king on g1 these are f2, g2 and h2; one of them without an own pawn cancels the
        // penalty.
        Bitboard shield = kingAttacks[king] & secondRank;
        if ((shield & pawnsOf(board, colour)) == shield) score += sign * ShutInKingPenalty;
        // Rook squares that the king shuts in, by the king's file (White's side; a8 etc. for Black).
        Bitboard rooks = piecesOf(board, Rook, colour);
        auto rookOn = [&](int file, int rank) { return (rooks & relativeBit(file, rank, colour)) != 0; };
        bool shutIn = false;
        // Kings on the d- and e-files shut in no rook. This adds to the pawn penalty above, so one
        // side can lose 12 + 30 = 42.
        switch (fileOf(king)) {
        case 0: shutIn = rookOn(0, 1); break;
        case 1: shutIn = rookOn(0, 1) || rookOn(0, 0); break;
        case 2: shutIn = rookOn(0, 1) || rookOn(0, 0) || rookOn(1, 0); break;
        case 5: shutIn = rookOn(6, 0) || rookOn(7, 0) || rookOn(7, 1); break;
        case 6: shutIn = rookOn(7, 0) || rookOn(7, 1); break;
        case 7: shutIn = rookOn(7, 1); break;
        default: break;
        }
        if (shutIn) score += sign * ShutInRookPenalty;
    }
    return score;
}

int kingAttack(const MaterialInfo& material, const int attackPoints[2]) {
    auto curve = [](int points) {
        return kingAttackCurve[std::clamp(points + KingAttackCurveOffset, 0, 127)];
    };
    // Each side's attack is paired with the other side's shelter. The shift divides by 16, so a
    // scale of 24 turns a curve value of 50 into 75.
    return ((shelterScale[clampIndex(material.shelter[Black])] * curve(attackPoints[White])) >> 4) -
           ((shelterScale[clampIndex(material.shelter[White])] * curve(attackPoints[Black])) >> 4);
}
