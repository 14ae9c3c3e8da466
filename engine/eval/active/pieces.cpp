// Knights, bishops, rooks and queens: mobility, placement, outposts, bishop pair, files and the
// seventh rank, trapped bishops, and the attack points that the king-attack term weighs.
#include "engine/eval/active/pieces.h"

#include <algorithm>

#include "engine/eval/active/evalTables.h"
#include "engine/eval/pawnGeometry.h"

namespace {

constexpr int tropism[8] = {3, 3, 3, 2, 1, 0, 0, 0};           // by king distance
constexpr int rookFileTropism[8] = {4, 3, 1, 0, 0, 0, 0, 0};   // by file distance
constexpr int queenTropism[8] = {4, 4, 4, 2, 1, 0, 0, 0};
constexpr int queenFileTropism[8] = {5, 5, 3, 0, 0, 0, 0, 0};
constexpr int bishopPair[9] = {20, 20, 20, 20, 20, 20, 20, 15, 8};  // by own pawn count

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
constexpr int NoFileTropism = 7;

constexpr Bitboard FilesFToH = 0xE0E0E0E0E0E0E0E0ULL;
constexpr Bitboard FilesAToC = 0x0707070707070707ULL;
constexpr Bitboard FilesBToG = 0x7E7E7E7E7E7E7E7EULL;

Bitboard relativeBit(int file, int rank, int colour) {
    return squareBit[makeSquare(file, colour == White ? rank : 7 - rank)];
}
Bitboard sameColourSquares(int square) { return isDarkSquare(square) ? DarkSquares : LightSquares; }

struct PieceWalk {
    const Board& board;
    const MaterialInfo& material;
    const PawnInfo& record;
    Bitboard safe[2];      // squares not attacked by enemy pawns and not holding an own piece
    int attackPoints[2];
    int centreBlockade;    // the d/e-file blockade terms, White's view
};

int enemyKingOf(const PieceWalk& walk, int colour) { return walk.material.kingRef[otherColour(colour)]; }

// Safe mobility against the piece's average, and its square value.
int placement(const PieceWalk& walk, int colour, int square, Bitboard attacks, int mobilityBase,
              const SquareTable& table) {
    return popCount(attacks & walk.safe[colour]) - mobilityBase + table[colour == White ? square : square ^ 63];
}

// Knights and bishops outside the reach of enemy pawns on the central squares; there a piece
// that stands in front of a d- or e-pawn on its third rank blocks it.
bool isOutpostSquare(const PieceWalk& walk, int colour, int square) {
    int relative = colour == White ? square : square ^ 63;
    Bitboard enemySide = colour == White ? adjacentNorth[square] : adjacentSouth[square];
    return knightOutpost[relative] > 0 && !(enemySide & pawnsOf(walk.board, otherColour(colour)));
}
void scoreBlockade(PieceWalk& walk, int square) {
    const uint8_t* squares = walk.board.squares;
    if ((square == 19 || square == 20) && squares[square - 8] == makePiece(White, Pawn))
        walk.centreBlockade -= BlockadePenalty;
    if ((square == 43 || square == 44) && squares[square + 8] == makePiece(Black, Pawn))
        walk.centreBlockade += BlockadePenalty;
}

int knightTerms(PieceWalk& walk, int colour, int square) {
    const Board& board = walk.board;
    int enemy = otherColour(colour);
    int value = placement(walk, colour, square, knightAttacks[square], KnightMobilityBase, knightPst);
    if (isOutpostSquare(walk, colour, square)) {
        int outpost = knightOutpost[colour == White ? square : square ^ 63];
        value += outpost;
        int defenders = pawnAttackers(board, square, colour);
        if (defenders > 0) {
            bool unchallenged = !piecesOf(board, Knight, enemy) &&
                                !(piecesOf(board, Bishop, enemy) & sameColourSquares(square));
            if (unchallenged || defenders == 2) value += outpost;
            else if (defenders == 1) value += outpost / 2;
        }
        scoreBlockade(walk, square);
    }
    walk.attackPoints[colour] += tropism[distance[square][enemyKingOf(walk, colour)]];
    return value;
}

int bishopTerms(PieceWalk& walk, int colour, int square) {
    int value = placement(walk, colour, square, bishopAttacksFrom(walk.board, square), BishopMobilityBase, bishopPst);
    if (isOutpostSquare(walk, colour, square)) scoreBlockade(walk, square);
    walk.attackPoints[colour] += tropism[distance[square][enemyKingOf(walk, colour)]];
    return value;
}

// Bishop pair, bad bishop, lone bishop with pawns on both wings, and the fianchetto.
int bishopSetTerms(const PieceWalk& walk, int colour) {
    const Board& board = walk.board;
    const MaterialInfo& material = walk.material;
    int enemy = otherColour(colour);
    Bitboard bishops = piecesOf(board, Bishop, colour);
    Bitboard ownPawns = pawnsOf(board, colour);
    int value = 0;
    int count = popCount(bishops);
    if (count >= 2) value += bishopPair[std::min(material.pawnCount[colour], 8)];
    if (count == 1) {
        value -= BadBishopPerPawn * popCount(ownPawns & sameColourSquares(lowestSquare(bishops)));
        if (material.pieceMaterial[colour] <= LoneBishopMaxMaterial && !piecesOf(board, Bishop, enemy) &&
            (material.allPawns & FilesFToH) && (material.allPawns & FilesAToC))
            value += LoneBishopWingsBonus;
    }
    if (material.endgame == 0) {
        int king = material.kingRef[colour];
        auto fianchetto = [&](int file, int cornerFile) {
            int hole = lowestSquare(relativeBit(file, 1, colour));
            return !(ownPawns & relativeBit(file, 1, colour)) && (ownPawns & relativeBit(file, 2, colour)) &&
                   distance[king][hole] == 1 &&
                   (bishops & (relativeBit(cornerFile, 0, colour) | relativeBit(2 * file - cornerFile, 0, colour) |
                               relativeBit(file, 1, colour)));
        };
        if (fileOf(king) <= 2 && fianchetto(1, 0)) value += FianchettoBonus;
        if (fileOf(king) >= 5 && fianchetto(6, 7)) value += FianchettoBonus;
    }
    return value;
}

int rookTerms(PieceWalk& walk, int colour, int square) {
    const Board& board = walk.board;
    const PawnInfo& record = walk.record;
    int enemy = otherColour(colour);
    int file = fileOf(square);
    int enemyKing = enemyKingOf(walk, colour);
    Bitboard ownPawns = pawnsOf(board, colour);
    Bitboard enemyPawns = pawnsOf(board, enemy);
    Bitboard rankReach = rankAttacksFrom(board, square);
    int value = placement(walk, colour, square, rookAttacksFrom(board, square), RookMobilityBase, rookPst);
    int fileTropism = NoFileTropism;
    if ((record.openFiles >> file) & 1) {
        value += OpenFileBonus;
        fileTropism = fileDistance(square, enemyKing);
    } else {
        // The open files' squares on the rook's rank: the file byte shifted to that rank.
        Bitboard openOnRank = Bitboard(record.openFiles) << (8 * rankOf(square));
        if (record.openFiles != 0 && !(rankReach & openOnRank)) value -= ClosedRankPenalty;
        if (!(ownPawns & fileMask[file])) {
            value += HalfOpenFileBonus;
            fileTropism = fileDistance(square, enemyKing);
        } else if (!(ownPawns & aheadOnFile(square, colour))) {
            fileTropism = fileDistance(square, enemyKing);
        }
    }
    if ((record.passedFiles[colour] >> file) & 1) {
        int pawn = mostAdvanced(ownPawns & fileMask[file], colour);
        if (relativeRank(square, colour) < relativeRank(pawn, colour)) {
            bool blocked = relativeRank(pawn, colour) < 7 &&
                           (piecesOf(board, enemy) & squareBit[frontSquare(pawn, colour)]);
            value += blocked ? BehindBlockedPasserBonus : BehindPasserBonus;
        }
    }
    if ((record.passedFiles[enemy] >> file) & 1) {
        int pawn = mostAdvanced(enemyPawns & fileMask[file], enemy);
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
            if (rankReach & (piecesOf(board, Rook, colour) | piecesOf(board, Queen, colour)))
                value += SeventhRankDoubledBonus;
        }
    }
    walk.attackPoints[colour] +=
        std::max(rookFileTropism[fileTropism], tropism[distance[square][enemyKing]]);
    return value;
}

int queenTerms(PieceWalk& walk, int colour, int square) {
    const Board& board = walk.board;
    const MaterialInfo& material = walk.material;
    int enemy = otherColour(colour);
    int file = fileOf(square);
    int enemyKing = enemyKingOf(walk, colour);
    Bitboard ownPawns = pawnsOf(board, colour);
    int value = placement(walk, colour, square, queenAttacksFrom(board, square), QueenMobilityBase, queenPst);
    if (relativeRank(square, colour) == 6) {
        bool kingOnLastRank = relativeRank(board.kingSquare[enemy], colour) == 7;
        if ((kingOnLastRank || (pawnsOf(board, enemy) & rankMask[rankOf(square)])) &&
            (rankAttacksFrom(board, square) & piecesOf(board, Rook, colour)))
            value += QueenSeventhBonus;
    }
    int fileTropism = (ownPawns & aheadOnFile(square, colour)) ? NoFileTropism : fileDistance(square, enemyKing);
    int& points = walk.attackPoints[colour];
    points += std::max(queenTropism[distance[square][enemyKing]], queenFileTropism[fileTropism]);
    if (material.shelter[enemy] > material.shelter[colour] + QueenShelterGap) value += QueenAgainstWeakKingBonus;
    int kingFile = fileOf(enemyKing);
    if (material.pawnCount[colour] >= ManyPawns && ((file <= 1 && kingFile >= 5) || (file >= 6 && kingFile <= 2)))
        points = std::max(points - QueenFarWingPoints, -QueenFarWingPoints);
    return value;
}

// Every piece of one type of `colour`, for that colour.
template <typename Scorer>
int walkPieces(PieceWalk& walk, int type, int colour, Scorer scorer) {
    int value = 0;
    for (Bitboard set = piecesOf(walk.board, type, colour); set; set = withoutLowest(set))
        value += scorer(walk, colour, lowestSquare(set));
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
            int bishopSquare = colour == White ? trap[0] : trap[0] ^ 56;
            int pawnSquareOf = colour == White ? trap[1] : trap[1] ^ 56;
            if ((bishops & squareBit[bishopSquare]) && (enemyPawns & squareBit[pawnSquareOf])) {
                score += colour == White ? -TrappedBishopPenalty : TrappedBishopPenalty;
                break;
            }
        }
    }
    return score;
}

int pieceTerms(const Board& board, const MaterialInfo& material, const PawnInfo& record,
               int attackPoints[2]) {
    PieceWalk walk{board, material, record, {0, 0}, {0, 0}, 0};
    for (int colour = Black; colour <= White; ++colour) {
        int enemy = otherColour(colour);
        walk.safe[colour] = ~pawnAttackSpan(pawnsOf(board, enemy), enemy) & ~piecesOf(board, colour);
    }
    int sides[2] = {0, 0};
    for (int colour = Black; colour <= White; ++colour)
        sides[colour] += walkPieces(walk, Knight, colour, knightTerms);
    for (int colour = Black; colour <= White; ++colour) {
        sides[colour] += walkPieces(walk, Bishop, colour, bishopTerms);
        if (piecesOf(board, Bishop, colour)) sides[colour] += bishopSetTerms(walk, colour);
    }
    for (int colour = Black; colour <= White; ++colour)
        sides[colour] += walkPieces(walk, Rook, colour, rookTerms);
    for (int colour = Black; colour <= White; ++colour)
        sides[colour] += walkPieces(walk, Queen, colour, queenTerms);
    attackPoints[Black] = walk.attackPoints[Black];
    attackPoints[White] = walk.attackPoints[White];
    return sides[White] - sides[Black] + walk.centreBlockade;
}
