// Endings with little material: the can-win recogniser, the stalemate trap and the pawnless
// ending term.
#include "engine/eval/active/lowMaterial.h"

#include "engine/eval/active/evalTables.h"
#include "engine/eval/mopUpTables.h"
#include "engine/eval/pawnGeometry.h"
#include "engine/position/attacks.h"

namespace {

constexpr Bitboard RookFiles = 0x8181818181818181ULL;
constexpr Bitboard FilesBToG = 0x7E7E7E7E7E7E7E7EULL;
constexpr int FileA = 0;
constexpr int FileH = 7;
constexpr int KingDistanceWeight = 15;

bool hasBishopOnDark(const Board& board, int colour) {
    return (piecesOf(board, Bishop, colour) & DarkSquares) != 0;
}

// Rook pawns of `colour` that the lone defending king may hold: clears the attacker's bit
// when the defender reaches the corner in time. The tempo enters differently for the two
// colours (an attacker to move takes one off White's margins; a defender to move adds one to
// Black's), as the rule was tuned.
int rookPawnVerdict(const Board& board, const MaterialInfo& material, int colour, int canWin) {
    int enemy = otherColour(colour);
    Bitboard pawns = pawnsOf(board, colour);
    int pieceMaterial = material.pieceMaterial[colour];
    if (material.pawnCount[colour] == 0 || (pawns & ~RookFiles) || pieceMaterial >= 4) return canWin;
    if (pieceMaterial == 3 && material.knightCount[colour] != 0) return canWin;
    bool onFileA = (pawns & fileMask[FileA]) != 0;
    bool onFileH = (pawns & fileMask[FileH]) != 0;
    if (pieceMaterial == 0 && onFileA && onFileH) return canWin;

    if (material.bishopCount[colour] != 0) {
        // The file whose promotion corner the bishop cannot cover is the drawing one; White's
        // a8 and Black's h1 are light.
        bool ownDark = hasBishopOnDark(board, colour);
        bool lightCornerFile = material.bishopCount[enemy] == 0
                                   ? !ownDark
                                   : (!ownDark || hasBishopOnDark(board, enemy));
        int lightFile = colour == White ? FileA : FileH;
        int winningFile = lightCornerFile ? lightFile : FileA + FileH - lightFile;
        if (pawns & fileMask[winningFile]) return canWin;
    }
    if (onFileA && onFileH) return canWin;

    int file = onFileA ? FileA : FileH;
    int corner = makeSquare(file, colour == White ? 7 : 0);
    int bit = colour == White ? WhiteCanWin : BlackCanWin;
    int defenderDistance = distance[board.kingSquare[enemy]][corner];
    if (defenderDistance < 2) return canWin & ~bit;
    int pawn = mostAdvanced(pawns & fileMask[file], colour);
    int toMove = board.sideToMove == White ? 1 : 0;
    int tempo = colour == White ? -toMove : toMove;
    if (defenderDistance < distance[board.kingSquare[colour]][corner] + tempo &&
        defenderDistance <= distance[pawn][corner] + tempo)
        return canWin & ~bit;
    return canWin;
}

// Minor pieces without pawns: two minors against one cannot force a win, except two bishops
// against a knight; two knights cannot mate a bare king.
int minorEndingVerdict(const MaterialInfo& material, int canWin) {
    const int* pawns = material.pawnCount;
    const int* pieces = material.pieceMaterial;
    const int* knights = material.knightCount;
    if (pawns[White] == 0 && pieces[White] == 6 && pieces[Black] == 3) {
        if (!(knights[White] == 0 && knights[Black] != 0)) canWin &= ~WhiteCanWin;
    } else if (pawns[Black] == 0 && pieces[Black] == 6 && pieces[White] == 3) {
        if (!(knights[Black] == 0 && knights[White] != 0)) canWin &= ~BlackCanWin;
    }
    if (pawns[White] == 0 && pieces[White] == 6 && material.bishopCount[White] == 0 &&
        pawns[Black] == 0 && pieces[Black] == 0)
        canWin &= ~WhiteCanWin;
    if (pawns[Black] == 0 && pieces[Black] == 6 && material.bishopCount[Black] == 0 &&
        pawns[White] == 0 && pieces[White] == 0)
        canWin &= ~BlackCanWin;
    return canWin;
}

}  // namespace

int lowMaterialCanWin(const Board& board, const MaterialInfo& material) {
    int canWin = BothCanWin;
    int whiteMinors = material.minors[White];
    int blackMinors = material.minors[Black];
    int whiteMajors = material.majors[White];
    int blackMajors = material.majors[Black];
    int whitePawns = material.pawnCount[White];
    int blackPawns = material.pawnCount[Black];
    int whitePieces = material.pieceMaterial[White];
    int blackPieces = material.pieceMaterial[Black];

    // A single extra minor without pawns does not win.
    if (whiteMajors == blackMajors) {
        if (whitePawns == 0 && whiteMinors - blackMinors == 1) canWin &= ~WhiteCanWin;
        if (blackPawns == 0 && blackMinors - whiteMinors == 1) canWin &= ~BlackCanWin;
        if (canWin == 0) return 0;
    }
    // A major traded for minors one for one.
    if (whiteMajors != blackMajors && whiteMajors - blackMajors == blackMinors - whiteMinors) {
        if (blackPawns == 0) canWin &= ~BlackCanWin;
        if (whitePawns == 0) canWin &= ~WhiteCanWin;
        if (canWin == 0) return 0;
    }
    // Pawn endings with pawns off the rook files stay open for both.
    if (whitePieces == 0 && blackPieces == 0 && (pawnsOf(board, White) & FilesBToG) &&
        (pawnsOf(board, Black) & FilesBToG))
        return canWin;
    // No pieces, and no pawns or a single pawn against a piece.
    if (blackPieces == 0 && (blackPawns == 0 || (blackPawns == 1 && whitePieces != 0)))
        canWin &= ~BlackCanWin;
    if (whitePieces == 0 && (whitePawns == 0 || (whitePawns == 1 && blackPieces != 0)))
        canWin &= ~WhiteCanWin;
    // Rook pawns against the defending king in the corner.
    canWin = rookPawnVerdict(board, material, White, canWin);
    canWin = rookPawnVerdict(board, material, Black, canWin);
    // Minor-piece endings without pawns.
    if (whitePawns == 0 || blackPawns == 0) canWin = minorEndingVerdict(material, canWin);
    return canWin;
}

bool isStalemateTrap(const Board& board, const MaterialInfo& material) {
    int side = board.sideToMove;
    int enemy = otherColour(side);
    if (material.pawnCount[side] != 0 || material.pieceMaterial[side] != 0) return false;
    int king = board.kingSquare[side];
    if (!(edgeOpposition[king] & squareBit[board.kingSquare[enemy]])) return false;
    for (Bitboard around = edgeNeighbours[king]; around; around = withoutLowest(around))
        if (!isAttacked(board, lowestSquare(around), enemy)) return false;
    return true;
}

int pawnlessEnding(const Board& board, const MaterialInfo& material) {
    int whiteKing = board.kingSquare[White];
    int blackKing = board.kingSquare[Black];
    auto hasBishopAndKnightOnly = [&](int colour) {
        return material.rookCount[colour] == 0 && material.queenCount[colour] == 0 &&
               material.bishopCount[colour] != 0 && material.knightCount[colour] != 0;
    };
    // Mate with bishop and knight needs a corner of the bishop's colour; kbnCorner favours the
    // light ones, so a dark bishop reads it with the ranks mirrored.
    if (!hasPieces(material, Black) && hasBishopAndKnightOnly(White))
        return kbnCorner[blackKing ^ (hasBishopOnDark(board, White) ? 56 : 0)];
    if (!hasPieces(material, White) && hasBishopAndKnightOnly(Black))
        return -kbnCorner[whiteKing ^ (hasBishopOnDark(board, Black) ? 56 : 0)];
    int kingsApart = distance[whiteKing][blackKing];
    if (material.materialScore > 0) return (3 - kingsApart) * KingDistanceWeight + cornerTable[blackKing];
    if (material.materialScore < 0) return (kingsApart - 3) * KingDistanceWeight - cornerTable[whiteKing];
    return 0;
}
