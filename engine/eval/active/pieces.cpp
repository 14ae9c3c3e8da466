// Knights, bishops, rooks and queens: mobility, placement, outposts, bishop pair, files and the
// seventh rank, trapped bishops, and the attack points that the king-attack term weighs.
#include "engine/eval/active/pieces.h"

#include <algorithm>

#include "engine/eval/active/evalTables.h"
#include "engine/eval/pawnGeometry.h"

namespace {

// Indexed by distance to the enemy king reference: a knight or bishop adds 3 points up to distance
// 2, then 2, then 1, and nothing from distance 5 on.
constexpr int tropism[8] = {3, 3, 3, 2, 1, 0, 0, 0};           // by king distance
constexpr int rookFileTropism[8] = {4, 3, 1, 0, 0, 0, 0, 0};   // by file distance
constexpr int queenTropism[8] = {4, 4, 4, 2, 1, 0, 0, 0};
constexpr int queenFileTropism[8] = {5, 5, 3, 0, 0, 0, 0, 0};
// The value holds at 20 up to six own pawns, then drops to 15 with seven and 8 with eight.
constexpr int bishopPair[9] = {20, 20, 20, 20, 20, 20, 20, 15, 8};  // by own pawn count

// The four bases are subtracted from the safe-square count, so a knight with exactly four safe
// squares scores zero for mobility and one with two loses 2.
constexpr int KnightMobilityBase = 4;
constexpr int BishopMobilityBase = 6;
constexpr int RookMobilityBase = 7;
constexpr int QueenMobilityBase = 13;
constexpr int TrappedBishopPenalty = 175;
constexpr int BlockadePenalty = 12;
constexpr int BadBishopPerPawn = 4;
constexpr int LoneBishopWingsBonus = 30;
constexpr int LoneBishopMaxMaterial = 6;
constexpr int FianchettoBonus = 10;
constexpr int OpenFileBonus = 24;
constexpr int ClosedRankPenalty = 12;
constexpr int HalfOpenFileBonus = 5;
constexpr int BehindPasserBonus = 40;
constexpr int BehindBlockedPasserBonus = 20;
constexpr int BehindEnemyPasserBonus = 40;
constexpr int SeventhRankBonus = 30;
constexpr int SeventhRankPasserBonus = 20;
constexpr int SeventhRankDoubledBonus = 16;
constexpr int QueenSeventhBonus = 10;
constexpr int QueenShelterGap = 4;
constexpr int QueenAgainstWeakKingBonus = 30;
constexpr int QueenFarWingPoints = 8;
constexpr int ManyPawns = 5;
// Index 7 is a zero entry in both file tables, so a piece without a clear file toward the king is
// weighed by king distance alone.
constexpr int NoFileTropism = 7;

constexpr Bitboard FilesFToH = 0xE0E0E0E0E0E0E0E0ULL;
constexpr Bitboard FilesAToC = 0x0707070707070707ULL;
constexpr Bitboard FilesBToG = 0x7E7E7E7E7E7E7E7EULL;

// Ranks count from the colour's own side while files stay put: file 6, rank 1 is g2 for White and
// g7 for Black.
Bitboard relativeBit(int file, int rank, int colour) {
    return squareBit[makeSquare(file, colour == White ? rank : 7 - rank)];
}
Bitboard sameColourSquares(int square) { return isDarkSquare(square) ? DarkSquares : LightSquares; }

// State shared by the scorers during one evaluation. The safe masks must be filled before the
// first scorer runs; attackPoints and centreBlockade then build up as side effects, apart from the
// values the scorers return for their own side.
struct PieceWalk {
    const Board& board;
    const MaterialInfo& material;
    const PawnInfo& record;
    Bitboard safe[2];      // squares not attacked by enemy pawns and not holding an own piece
    int attackPoints[2];
    int centreBlockade;    // the d/e-file blockade terms, White's view
};

// Distances use kingRef from the material record, whereas the seventh-rank tests read
// board.kingSquare.
template <int colour>
int enemyKingOf(const PieceWalk& walk) { return walk.material.kingRef[otherColour(colour)]; }

// Safe mobility against the piece's average, and its square value.
template <int colour>
int placement(const PieceWalk& walk, int square, Bitboard attacks, int mobilityBase,
              const SquareTable& table) {
    // A knight with six safe squares gets 6 - 4 = 2 plus its table entry; the mobility part may be
    // negative. XOR 63 turns the board half round, so files swap too: Black's b8 (57) reads entry
    // 6, the one White uses on g1.
    return popCount(attacks & walk.safe[colour]) - mobilityBase + table[colour == White ? square : square ^ 63];
}

// Knights and bishops outside the reach of enemy pawns on the central squares; there a piece
// that stands in front of a d- or e-pawn on its third rank blocks it.
template <int colour>
bool isOutpostSquare(const PieceWalk& walk, int square) {
    int relative = colour == White ? square : square ^ 63;
    Bitboard enemySide = colour == White ? adjacentNorth[square] : adjacentSouth[square];
    return knightOutpost[relative] > 0 && !(enemySide & pawnsOf(walk.board, otherColour(colour)));
}
void scoreBlockade(PieceWalk& walk, int square) {
    const uint8_t* squares = walk.board.squares;
    // Squares 19 and 20 are d3 and e3, with the white pawn on d2 or e2. The blocker's colour is
    // not tested: the side owning the pawn pays.
    if ((square == 19 || square == 20) && squares[square - 8] == makePiece(White, Pawn))
        walk.centreBlockade -= BlockadePenalty;
    // The mirror case, d6 or e6 in front of a black pawn on d7 or e7, counts in White's favour.
    if ((square == 43 || square == 44) && squares[square + 8] == makePiece(Black, Pawn))
        walk.centreBlockade += BlockadePenalty;
}

// Adds outpost and blockade terms to the common placement value, and leaves the king-distance
// points in the walk instead of the returned value.
template <int colour>
int knightTerms(PieceWalk& walk, int square) {
    const Board& board = walk.board;
    int enemy = otherColour(colour);
    int value = placement<colour>(walk, square, knightAttacks[square], KnightMobilityBase, knightPst);
    if (isOutpostSquare<colour>(walk, square)) {
        int outpost = knightOutpost[colour == White ? square : square ^ 63];
        value += outpost;
        int defenders = pawnAttackers(board, square, colour);
        // The base outpost value is already in. With a base of 10, no pawn defender leaves 10, one
        // defender makes 15, and two defenders, or one when unchallenged, make 20.
        if (defenders > 0) {
            // Unchallenged means that the enemy has no knight and no bishop moving on this
            // square's colour, so no minor piece can attack the knight here.
            bool unchallenged = !piecesOf(board, Knight, enemy) &&
                                !(piecesOf(board, Bishop, enemy) & sameColourSquares(square));
            if (unchallenged || defenders == 2) value += outpost;
            else if (defenders == 1) value += outpost / 2;
        }
        scoreBlockade(walk, square);
    }
    walk.attackPoints[colour] += tropism[distance[square][enemyKingOf<colour>(walk)]];
    return value;
}

template <int colour>
int bishopTerms(PieceWalk& walk, int square) {
    int value = placement<colour>(walk, square, bishopAttacksFrom(walk.board, square), BishopMobilityBase, bishopPst);
    // For a bishop the knight outpost table serves only as a gate to the blockade term; no outpost
    // value is added.
    if (isOutpostSquare<colour>(walk, square)) scoreBlockade(walk, square);
    walk.attackPoints[colour] += tropism[distance[square][enemyKingOf<colour>(walk)]];
    return value;
}

// Bishop pair, bad bishop, lone bishop with pawns on both wings, and the fianchetto.
template <int colour>
int bishopSetTerms(const PieceWalk& walk) {
    const Board& board = walk.board;
    const MaterialInfo& material = walk.material;
    int enemy = otherColour(colour);
    Bitboard bishops = piecesOf(board, Bishop, colour);
    Bitboard ownPawns = pawnsOf(board, colour);
    int value = 0;
    int count = popCount(bishops);
    // Paid once, so a third bishop adds nothing. The cap at 8 keeps the index inside the table.
    if (count >= 2) value += bishopPair[std::min(material.pawnCount[colour], 8)];
    if (count == 1) {
        // Five own pawns on the bishop's square colour cost 20.
        value -= BadBishopPerPawn * popCount(ownPawns & sameColourSquares(lowestSquare(bishops)));
        if (material.pieceMaterial[colour] <= LoneBishopMaxMaterial && !piecesOf(board, Bishop, enemy) &&
            (material.allPawns & FilesFToH) && (material.allPawns & FilesAToC))
            value += LoneBishopWingsBonus;
    }
    if (material.endgame == 0) {
        int king = material.kingRef[colour];
        auto fianchetto = [&](int file, int cornerFile) {
            // For White's king side the hole is g2: the pawn must stand on g3, the bishop on h1,
            // f1 or g2, and the king exactly one step from g2, so a king on g2 itself does not
            // qualify.
            int hole = lowestSquare(relativeBit(file, 1, colour));
            return !(ownPawns & relativeBit(file, 1, colour)) && (ownPawns & relativeBit(file, 2, colour)) &&
                   distance[king][hole] == 1 &&
                   (bishops & (relativeBit(cornerFile, 0, colour) | relativeBit(2 * file - cornerFile, 0, colour) |
                               relativeBit(file, 1, colour)));
        };
        // The king's file selects the wing, so at most one bonus is given, and a king on the d- or
        // e-file gets none.
        if (fileOf(king) <= 2 && fianchetto(1, 0)) value += FianchettoBonus;
        if (fileOf(king) >= 5 && fianchetto(6, 7)) value += FianchettoBonus;
    }
    return value;
}

// File status comes from the pawn record, so the record must already describe this position's
// pawns.
template <int colour>
int rookTerms(PieceWalk& walk, int square) {
    const Board& board = walk.board;
    const PawnInfo& record = walk.record;
    int enemy = otherColour(colour);
    int file = fileOf(square);
    int enemyKing = enemyKingOf<colour>(walk);
    Bitboard ownPawns = pawnsOf(board, colour);
    Bitboard enemyPawns = pawnsOf(board, enemy);
    Bitboard rankReach = rankAttacksFrom(board, square);
    int value = placement<colour>(walk, square, rookAttacksFrom(board, square), RookMobilityBase, rookPst);
    int fileTropism = NoFileTropism;
    if ((record.openFiles >> file) & 1) {
        value += OpenFileBonus;
        fileTropism = fileDistance(square, enemyKing);
    } else {
        // The open files' squares on the rook's rank: the file byte shifted to that rank.
        Bitboard openOnRank = Bitboard(record.openFiles) << (8 * rankOf(square));
        // With only the e-file open, a rook on a1 looks for e1 in its rank reach; a piece on b1
        // cuts it off and costs 12. Without any open file there is no penalty.
        if (record.openFiles != 0 && !(rankReach & openOnRank)) value -= ClosedRankPenalty;
        if (!(ownPawns & fileMask[file])) {
            value += HalfOpenFileBonus;
            fileTropism = fileDistance(square, enemyKing);
        } else if (!(ownPawns & aheadOnFile(square, colour))) {
            // Own pawns all behind the rook earn no file bonus, but the rook still gets file
            // points against the king.
            fileTropism = fileDistance(square, enemyKing);
        }
    }
    if ((record.passedFiles[colour] >> file) & 1) {
        // The file flag guarantees a pawn here, and if any pawn on the file is passed, the
        // foremost one is.
        int pawn = mostAdvanced(ownPawns & fileMask[file], colour);
        if (relativeRank(square, colour) < relativeRank(pawn, colour)) {
            // The rank test comes first because a pawn on its last rank has no square in front.
            // Only an enemy blocker halves the bonus.
            bool blocked = relativeRank(pawn, colour) < 7 &&
                           (piecesOf(board, enemy) & squareBit[frontSquare(pawn, colour)]);
            value += blocked ? BehindBlockedPasserBonus : BehindPasserBonus;
        }
    }
    if ((record.passedFiles[enemy] >> file) & 1) {
        int pawn = mostAdvanced(enemyPawns & fileMask[file], enemy);
        // Ranks are seen from the pawn's side: against a black passer on a3, a rook on a8 is
        // behind it (0 < 5) but one on a1 is not (7 < 5 fails).
        if (relativeRank(square, enemy) < relativeRank(pawn, enemy)) value += BehindEnemyPasserBonus;
    }
    if (relativeRank(square, colour) == 6) {
        bool kingOnLastRank = relativeRank(board.kingSquare[enemy], colour) == 7;
        Bitboard seventh = rankMask[rankOf(square)];
        if (kingOnLastRank || (enemyPawns & seventh)) {
            value += SeventhRankBonus;
            if (record.passedFiles[colour] && kingOnLastRank &&
                !(piecesOf(board, enemy) & seventh & FilesBToG))
                value += SeventhRankPasserBonus;
            // Each partner is scored in its own call, so two rooks that see each other on this
            // rank earn 16 twice.
            if (rankReach & (piecesOf(board, Rook, colour) | piecesOf(board, Queen, colour)))
                value += SeventhRankDoubledBonus;
        }
    }
    // The larger value counts, not the sum: a rook six ranks from the king on its open file gets
    // max(4, 0) = 4.
    walk.attackPoints[colour] +=
        std::max(rookFileTropism[fileTropism], tropism[distance[square][enemyKing]]);
    return value;
}

template <int colour>
int queenTerms(PieceWalk& walk, int square) {
    const Board& board = walk.board;
    const MaterialInfo& material = walk.material;
    int enemy = otherColour(colour);
    int file = fileOf(square);
    int enemyKing = enemyKingOf<colour>(walk);
    Bitboard ownPawns = pawnsOf(board, colour);
    int value = placement<colour>(walk, square, queenAttacksFrom(board, square), QueenMobilityBase, queenPst);
    if (relativeRank(square, colour) == 6) {
        bool kingOnLastRank = relativeRank(board.kingSquare[enemy], colour) == 7;
        if ((kingOnLastRank || (pawnsOf(board, enemy) & rankMask[rankOf(square)])) &&
            (rankAttacksFrom(board, square) & piecesOf(board, Rook, colour)))
            value += QueenSeventhBonus;
    }
    // Only an own pawn ahead closes the file here; enemy pawns do not matter.
    int fileTropism = (ownPawns & aheadOnFile(square, colour)) ? NoFileTropism : fileDistance(square, enemyKing);
    int& points = walk.attackPoints[colour];
    points += std::max(queenTropism[distance[square][enemyKing]], queenFileTropism[fileTropism]);
    // The gap must exceed 4: shelter values of 11 against 6 give the bonus, 10 against 6 do not.
    // It is paid for each queen.
    if (material.shelter[enemy] > material.shelter[colour] + QueenShelterGap) value += QueenAgainstWeakKingBonus;
    int kingFile = fileOf(enemyKing);
    // This lowers the colour's whole running total, not just the queen's share: 5 points become
    // -3. The floor of -8 matters only once an earlier queen has made the total negative.
    if (material.pawnCount[colour] >= ManyPawns && ((file <= 1 && kingFile >= 5) || (file >= 6 && kingFile <= 2)))
        points = std::max(points - QueenFarWingPoints, -QueenFarWingPoints);
    return value;
}

// Every piece of one type of `colour`, for that colour.
template <int colour, int (*scorer)(PieceWalk&, int)>
int walkPieces(PieceWalk& walk, int type) {
    // The scorer is a template argument, so it is named at compile time; besides the sum returned
    // here, it changes the walk.
    int value = 0;
    for (Bitboard set = piecesOf(walk.board, type, colour); set; set = withoutLowest(set))
        value += scorer(walk, lowestSquare(set));
    return value;
}

}  // namespace

int trappedBishops(const Board& board) {
    // Bishop square and the pawn square that shuts it in, White's bishops first.
    constexpr int traps[4][2] = {{48, 41}, {57, 50}, {55, 46}, {62, 53}};
    int score = 0;
    for (int colour = Black; colour <= White; ++colour) {
        Bitboard bishops = piecesOf(board, Bishop, colour);
        Bitboard enemyPawns = pawnsOf(board, otherColour(colour));
        for (const auto& trap : traps) {
            // The table holds White's cases, such as a bishop on a7 shut in by a pawn on b6. XOR
            // 56 flips the rank and keeps the file, giving a2 and b3 for Black.
            int bishopSquare = colour == White ? trap[0] : trap[0] ^ 56;
            int pawnSquareOf = colour == White ? trap[1] : trap[1] ^ 56;
            if ((bishops & squareBit[bishopSquare]) && (enemyPawns & squareBit[pawnSquareOf])) {
                score += colour == White ? -TrappedBishopPenalty : TrappedBishopPenalty;
                // One trapped bishop per colour is enough; a second adds no further penalty.
                break;
            }
        }
    }
    return score;
}

// Returns White's view and overwrites both attackPoints entries, which are not part of the
// returned score. The trappedBishops score is not included either.
int pieceTerms(const Board& board, const MaterialInfo& material, const PawnInfo& record,
               int attackPoints[2]) {
    PieceWalk walk{board, material, record, {0, 0}, {0, 0}, 0};
    for (int colour = Black; colour <= White; ++colour) {
        int enemy = otherColour(colour);
        // Squares holding enemy pieces stay in the mask, so captures count as mobility unless an
        // enemy pawn guards the square.
        walk.safe[colour] = ~pawnAttackSpan(pawnsOf(board, enemy), enemy) & ~piecesOf(board, colour);
    }
    // The colour is a template argument of every term, so its many colour choices are made
    // when compiling; the order of the walk is kept (types outermost, Black before White).
    int sides[2] = {0, 0};
    sides[Black] += walkPieces<Black, knightTerms<Black>>(walk, Knight);
    sides[White] += walkPieces<White, knightTerms<White>>(walk, Knight);
    sides[Black] += walkPieces<Black, bishopTerms<Black>>(walk, Bishop);
    // The guard only saves work: without a bishop each branch of bishopSetTerms gives zero.
    if (piecesOf(board, Bishop, Black)) sides[Black] += bishopSetTerms<Black>(walk);
    sides[White] += walkPieces<White, bishopTerms<White>>(walk, Bishop);
    if (piecesOf(board, Bishop, White)) sides[White] += bishopSetTerms<White>(walk);
    sides[Black] += walkPieces<Black, rookTerms<Black>>(walk, Rook);
    sides[White] += walkPieces<White, rookTerms<White>>(walk, Rook);
    // Queens must come last, since their far-wing deduction applies to the points gathered by all
    // the other pieces.
    sides[Black] += walkPieces<Black, queenTerms<Black>>(walk, Queen);
    sides[White] += walkPieces<White, queenTerms<White>>(walk, Queen);
    attackPoints[Black] = walk.attackPoints[Black];
    attackPoints[White] = walk.attackPoints[White];
    // centreBlockade already carries White's sign, so it is added once, outside the difference of
    // the sides.
    return sides[White] - sides[Black] + walk.centreBlockade;
}
