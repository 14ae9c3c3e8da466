#include "engine/eval/bareKingDrive.h"

#include "engine/eval/mopUpTables.h"
#include "engine/eval/squareColours.h"
#include "engine/position/tables.h"

bool bareKingDrive(const Board& board, int attacker, int& drive) {
    const int bareKing = board.kingSquare[attacker ^ 1];
    // Its pieces and king only: a pawn beside the bare king does not stop the drive.
    const Bitboard pieces = piecesOf(board, attacker) & ~piecesOf(board, Pawn, attacker);
    if (pieces & kingAttacks[bareKing]) return false;
    const Bitboard bishops = piecesOf(board, Bishop, attacker);
    const bool heavy = (piecesOf(board, Rook, attacker) | piecesOf(board, Queen, attacker)) != 0;
    const bool knights = piecesOf(board, Knight, attacker) != 0;
    const bool oneColourBishops = (bishops & LightSquares) == 0 || (bishops & ~LightSquares) == 0;
    if (!heavy && !knights && oneColourBishops) return false;
    // Bishop and knight: the bishop's corner. A lone bishop never gets here, so one bishop
    // without heavy pieces means a knight beside it.
    const int16_t* table = !heavy && popCount(bishops) == 1 ? kbnTable : cornerTable;
    const int square = (bishops & LightSquares) ? bareKing ^ 7 : bareKing;
    const int toEdge = (3 - distance[board.kingSquare[White]][board.kingSquare[Black]]) * 15 + 2 * table[square];
    drive = attacker == Black ? -toEdge : toEdge;
    return true;
}
