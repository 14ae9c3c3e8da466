// Move predicates: legality of a generated move, validity of an arbitrary move word, whether a
// move gives check, and pins.
#include "engine/position/legality.h"

#include "engine/position/attacks.h"
#include "engine/position/tables.h"

namespace {


inline bool isSliderFor(int piece, int colour, int delta) {
    if (piece == NoPiece || pieceColour(piece) != colour) return false;
    const int type = pieceType(piece);
    return type == Queen || type == directionKind[directionIndex(delta)];
}

// Nothing stands between `a` and `b`; they must share a line.
inline bool isOpenBetween(const Board& board, int a, int b) { return !(squaresBetween[a][b] & occupied(board)); }

// Would taking the pawn on `captured` with the pawn from `from` open a line from `kingSquare`
// to a slider of `attacker`? Covers the rank through both pawns and the diagonal through the
// captured pawn; a file is always closed again by the capturing pawn.
bool epOpensLine(const Board& board, int kingSquare, int from, int captured, int attacker) {
    if (rankOf(kingSquare) == rankOf(from)) {
        const int delta = directionBetween[kingSquare][from];
        const bool fromIsNearer = distance[kingSquare][from] < distance[kingSquare][captured];
        const int nearer = fromIsNearer ? from : captured;
        const int farther = fromIsNearer ? captured : from;
        if (!isOpenBetween(board, kingSquare, nearer)) return false;
        const int beyond = nearestInDirection(board, farther, delta);
        return beyond >= 0 && pieceColour(board.squares[beyond]) == attacker &&
               (pieceType(board.squares[beyond]) == Rook || pieceType(board.squares[beyond]) == Queen);
    }
    const int delta = directionBetween[kingSquare][captured];
    if (delta == 0 || directionKind[directionIndex(delta)] != Bishop) return false;
    if (!isOpenBetween(board, kingSquare, captured)) return false;
    const int beyond = nearestInDirection(board, captured, delta);
    return beyond >= 0 && isSliderFor(board.squares[beyond], attacker, delta);
}

// The pin test of a move of a piece other than the king: does leaving `from` for `to` expose
// the own king to a slider?
bool passesPinTest(const Board& board, int from, int to) {
    const int king = board.kingSquare[board.sideToMove];
    const int delta = directionBetween[king][from];
    if (delta == 0) return true;
    const int along = directionBetween[from][to];
    if (along == delta || along == -delta) return true;
    if (!isOpenBetween(board, king, from)) return true;
    const int beyond = nearestInDirection(board, from, delta);
    return beyond < 0 || !isSliderFor(board.squares[beyond], board.sideToMove ^ 1, delta);
}

inline int epCapturedSquare(const Board& board, int to) { return to - epCaptureOffset[board.sideToMove]; }

// The castling rules of a move word: right held, path empty, king's squares not attacked.
bool isValidCastling(const Board& board, int from, int to) {
    const int us = board.sideToMove;
    const int home = us == White ? 4 : 60;
    if (from != home) return false;
    const bool isShort = to == home + 2;
    const int right = us == White ? (isShort ? CastleWhiteShort : CastleWhiteLong)
                                  : (isShort ? CastleBlackShort : CastleBlackLong);
    // Set-up text may grant a right without the rook in place.
    const int rookSquare = isShort ? home + 3 : home - 4;
    if (!(board.state.castling & right) || board.squares[rookSquare] != makePiece(us, Rook)) return false;
    const Bitboard path = isShort ? (3ULL << (home + 1)) : (7ULL << (home - 3));
    if (occupied(board) & path) return false;
    const int step = isShort ? 1 : -1;
    for (int square = home; square != to + step; square += step)
        if (isAttacked(board, square, us ^ 1)) return false;
    return true;
}

bool isValidPawnMove(const Board& board, Move move, int from, int to) {
    const int us = board.sideToMove;
    const int forward = us == White ? 8 : -8;
    const bool reachesLastRank = (squareBit[to] & LastRanks) != 0;
    // The flag bits must describe the move, or make would corrupt the board.
    const int promotion = movePromotion(move);
    if (reachesLastRank ? (promotion < Knight || promotion > Queen) : promotion != 0) return false;
    const bool enPassantFlag = isEnPassant(move);

    if (to == from + forward) {
        return !enPassantFlag && board.squares[to] == NoPiece && passesPinTest(board, from, to);
    }
    if (to == from + 2 * forward) {
        const int startRank = us == White ? 1 : 6;
        return !enPassantFlag && rankOf(from) == startRank && board.squares[from + forward] == NoPiece &&
               board.squares[to] == NoPiece && passesPinTest(board, from, to);
    }
    if (!(pawnAttacks[from][us] & squareBit[to])) return false;
    if (!passesPinTest(board, from, to)) return false;
    if (board.squares[to] != NoPiece) return !enPassantFlag;  // colour and kings were checked before
    const int captured = epCapturedSquare(board, to);
    return enPassantFlag && to == board.state.epSquare && board.squares[captured] == makePiece(us ^ 1, Pawn) &&
           !epOpensLine(board, board.kingSquare[us], from, captured, us ^ 1);
}

}  // namespace

bool isPinned(const Board& board, int square) {
    const int king = board.kingSquare[board.sideToMove];
    const int delta = directionBetween[king][square];
    if (delta == 0 || !isOpenBetween(board, king, square)) return false;
    const int beyond = nearestInDirection(board, square, delta);
    return beyond >= 0 && isSliderFor(board.squares[beyond], board.sideToMove ^ 1, delta);
}

bool enPassantUncoversKing(const Board& board, Move move) {
    const int us = board.sideToMove;
    return epOpensLine(board, board.kingSquare[us], moveFrom(move), epCapturedSquare(board, moveTo(move)), us ^ 1);
}

bool isLegal(const Board& board, Move move) {
    const int from = moveFrom(move);
    const int to = moveTo(move);
    const int us = board.sideToMove;
    // The king is tested on its from-square: no slider attacks it there, so none can x-ray it.
    if (from == board.kingSquare[us]) return !isAttacked(board, to, us ^ 1);
    if (isEnPassant(move) && enPassantUncoversKing(board, move)) return false;
    return passesPinTest(board, from, to);
}

bool isValidMove(const Board& board, Move move) {
    if (move == NoMove) return false;
    const int us = board.sideToMove;
    const int from = moveFrom(move);
    const int to = moveTo(move);
    const int mover = board.squares[from];
    if (mover == NoPiece || pieceColour(mover) != us) return false;
    const int target = board.squares[to];
    if (target != NoPiece && (pieceColour(target) == us || pieceType(target) == King)) return false;
    const int type = pieceType(mover);
    if (type == Pawn) return isValidPawnMove(board, move, from, to);
    if (move & 0xF000) return false;  // flags belong to pawn moves only

    switch (type) {
    case Knight:
        return (knightAttacks[from] & squareBit[to]) && !isPinned(board, from);
    case Bishop:
    case Rook:
    case Queen: {
        // squaresBetween is all ones for unaligned squares, so such a move always fails here.
        if (squaresBetween[from][to] & occupied(board)) return false;
        if (type != Queen && directionKind[directionIndex(directionBetween[from][to])] != type) return false;
        return passesPinTest(board, from, to);
    }
    default:  // King
        if (to == from + 2 || to == from - 2) return isValidCastling(board, from, to);
        return (kingAttacks[from] & squareBit[to]) && !isAttacked(board, to, us ^ 1);
    }
}

bool givesCheck(const Board& board, Move move) {
    const int us = board.sideToMove;
    const int enemyKing = board.kingSquare[us ^ 1];
    const int from = moveFrom(move);
    const int to = moveTo(move);
    const int type = pieceType(board.squares[from]);

    // Castling checks with the rook only: along the vacated rank or along the rook's file.
    if (type == King && (to == from + 2 || to == from - 2)) {
        if (rankOf(enemyKing) == rankOf(from) && isOpenBetween(board, from, enemyKing)) return true;
        const int rookSquare = to - (to - from) / 2;
        return fileOf(enemyKing) == fileOf(rookSquare) && isOpenBetween(board, rookSquare, enemyKing);
    }

    // Discovered check: the mover leaves the line between the enemy king and an own slider.
    const int delta = directionBetween[enemyKing][from];
    if (delta != 0 && directionBetween[enemyKing][to] != delta && isOpenBetween(board, enemyKing, from)) {
        const int behind = nearestInDirection(board, from, delta);
        if (behind >= 0 && isSliderFor(board.squares[behind], us, delta)) return true;
    }

    // Pawns: direct attack, promotion as the new piece, en passant opening a line.
    int checker = type;
    if (type == Pawn) {
        if (pawnAttacks[to][us] & squareBit[enemyKing]) return true;
        if (isEnPassant(move)) return epOpensLine(board, enemyKing, from, epCapturedSquare(board, to), us);
        checker = movePromotion(move);
        if (checker == 0) return false;
        // The new piece looks through the square the pawn has just left.
        const int line = directionBetween[enemyKing][to];
        if (line != 0 && line == delta &&
            (checker == Queen || checker == directionKind[directionIndex(line)]))
            return isOpenBetween(board, from, enemyKing);
    }

    // Direct check from the to-square, with the occupancy before the move.
    if (checker == Knight) return (knightAttacks[to] & squareBit[enemyKing]) != 0;
    if (checker == King) return false;
    const int line = directionBetween[to][enemyKing];
    if (line == 0) return false;
    if (checker != Queen && directionKind[directionIndex(line)] != checker) return false;
    return isOpenBetween(board, to, enemyKing);
}
