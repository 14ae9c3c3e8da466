// Move generators: captures, quiet moves, check evasions, quiet checks and the driver's legal
// list. Emission order is part of the contract: the search's move ordering relies on it.
#include "engine/position/moveGen.h"

#include <initializer_list>

#include "engine/position/attacks.h"
#include "engine/position/legality.h"
#include "engine/position/tables.h"

namespace {

constexpr Bitboard FileA = 0x0101010101010101ULL;
constexpr Bitboard FileH = FileA << 7;
constexpr Bitboard Rank1 = 0xFFULL;
constexpr Bitboard Rank2 = Rank1 << 8;
constexpr Bitboard Rank7 = Rank1 << 48;
constexpr Bitboard AllSquares = ~0ULL;

inline constexpr Bitboard bit(int square) { return 1ULL << square; }

// One castling move: its right, the king's and rook's squares, the squares that must be empty and
// the two that must not be attacked (the king's start is covered by "not in check").
struct CastlingRule {
    int right;
    Move move;
    int kingFrom, rookFrom, rookTo;
    Bitboard mustBeEmpty;
    int safe1, safe2;
};
constexpr int A1 = 0, B1 = 1, C1 = 2, D1 = 3, E1 = 4, F1 = 5, G1 = 6, H1 = 7;
constexpr int A8 = 56, B8 = 57, C8 = 58, D8 = 59, E8 = 60, F8 = 61, G8 = 62, H8 = 63;
// Short before long; white's two, then black's.
constexpr CastlingRule castlingRules[4] = {
    {CastleWhiteShort, WhiteShortCastle, E1, H1, F1, bit(F1) | bit(G1), F1, G1},
    {CastleWhiteLong, WhiteLongCastle, E1, A1, D1, bit(B1) | bit(C1) | bit(D1), D1, E1},
    {CastleBlackShort, BlackShortCastle, E8, H8, F8, bit(F8) | bit(G8), F8, G8},
    {CastleBlackLong, BlackLongCastle, E8, A8, D8, bit(B8) | bit(C8) | bit(D8), D8, E8},
};

// One move from `from` to every square of `targets`, lowest first.
inline Move* emitFrom(Move* list, int from, Bitboard targets) {
    for (; targets; targets = withoutLowest(targets)) *list++ = makeMoveWord(from, lowestSquare(targets));
    return list;
}

// One move to every square of `targets`, the from-square `offset` below it (pawn moves).
inline Move* emitShifted(Move* list, Bitboard targets, int offset, int flags = 0) {
    for (; targets; targets = withoutLowest(targets)) {
        const int to = lowestSquare(targets);
        *list++ = makeMoveWord(to - offset, to, flags);
    }
    return list;
}

// Pawns one step forward for `colour`.
inline Bitboard pushed(Bitboard pawns, int colour) { return colour == White ? pawns << 8 : pawns >> 8; }

// The castling test of the generators: right held, squares empty, squares not attacked. King and
// rook must stand on their squares too: set-up text may grant rights without them, and make
// would then move pieces that are not there.
inline bool canCastle(const Board& board, const CastlingRule& rule) {
    const int us = board.sideToMove;
    return (board.state.castling & rule.right) && board.squares[rule.kingFrom] == makePiece(us, King) &&
           board.squares[rule.rookFrom] == makePiece(us, Rook) && !(occupied(board) & rule.mustBeEmpty) &&
           !isAttacked(board, rule.safe1, us ^ 1) && !isAttacked(board, rule.safe2, us ^ 1);
}

// The two castling rules of the side to move.
inline const CastlingRule* castlingRulesOf(const Board& board) {
    return castlingRules + (board.sideToMove == White ? 0 : 2);
}

// Does a piece of `us` (a slider matching the line, or a queen) stand right behind `square`
// as seen from `kingSquare`, with `square` the first piece on that line? Answers the direction
// from the king, or 0.
int discoveryLine(const Board& board, int kingSquare, int square, Bitboard firstOnLines, int us) {
    if (!(firstOnLines & bit(square))) return 0;
    const int delta = directionBetween[kingSquare][square];
    if (delta == 0) return 0;
    const int behind = nearestInDirection(board, square, delta);
    if (behind < 0) return 0;
    const int piece = board.squares[behind];
    if (pieceColour(piece) != us) return 0;
    const int type = pieceType(piece);
    return (type == Queen || type == directionKind[directionIndex(delta)]) ? delta : 0;
}

// The en-passant square as a capture target, when it lies on the rank a double step passes and
// the pawn that passed it stands beyond it. Set-up text may name any square; taking a phantom
// pawn would corrupt the board.
inline Bitboard enPassantTarget(const Board& board) {
    const int square = board.state.epSquare;
    const int us = board.sideToMove;
    if (square == NoSquare || rankOf(square) != (us == White ? 5 : 2)) return 0;
    return board.squares[square - epCaptureOffset[us]] == makePiece(us ^ 1, Pawn) ? bit(square) : 0;
}

// Drops the en-passant captures in [begin, end) that uncover the own king; answers the new end.
Move* withoutExposingEnPassant(const Board& board, Move* begin, Move* end) {
    Move* kept = begin;
    for (Move* move = begin; move != end; ++move) {
        if (!isEnPassant(*move) || !enPassantUncoversKing(board, *move)) *kept++ = *move;
    }
    return kept;
}

inline bool isDiagonal(int delta) { return directionKind[directionIndex(delta)] == Bishop; }

// The side to move's pieces pinned to its king: only the first piece on each line can be,
// and only when an enemy slider stands on a line through the king that it moves along.
Bitboard pinnedPieces(const Board& board) {
    const int them = board.sideToMove ^ 1;
    const int king = board.kingSquare[board.sideToMove];
    const Bitboard queens = piecesOf(board, Queen, them);
    // Index 0 of a line's attack table is the empty line.
    const Bitboard straightLines = rankAttacks[king][0] | fileAttacks[king][0];
    const Bitboard diagonalLines = diagAttacksA1H8[king][0] | diagAttacksA8H1[king][0];
    if (!(straightLines & (piecesOf(board, Rook, them) | queens)) &&
        !(diagonalLines & (piecesOf(board, Bishop, them) | queens)))
        return 0;
    Bitboard pinned = 0;
    for (Bitboard shields = queenAttacksFrom(board, king) & piecesOf(board, board.sideToMove); shields;
         shields = withoutLowest(shields)) {
        const int square = lowestSquare(shields);
        if (isPinned(board, square)) pinned |= bit(square);
    }
    return pinned;
}

}  // namespace

Move* pieceMovesFrom(const Board& board, Move* list, Bitboard fromMask, Bitboard target) {
    const int us = board.sideToMove;
    const Bitboard queens = piecesOf(board, Queen, us);
    for (Bitboard pieces = (piecesOf(board, Rook, us) | queens) & fromMask; pieces; pieces = withoutLowest(pieces)) {
        const int from = lowestSquare(pieces);
        list = emitFrom(list, from, rookAttacksFrom(board, from) & target);
    }
    for (Bitboard pieces = (piecesOf(board, Bishop, us) | queens) & fromMask; pieces; pieces = withoutLowest(pieces)) {
        const int from = lowestSquare(pieces);
        list = emitFrom(list, from, bishopAttacksFrom(board, from) & target);
    }
    for (Bitboard pieces = piecesOf(board, Knight, us) & fromMask; pieces; pieces = withoutLowest(pieces)) {
        const int from = lowestSquare(pieces);
        list = emitFrom(list, from, knightAttacks[from] & target);
    }
    return list;
}

Move* pieceMoves(const Board& board, Move* list, Bitboard target) {
    return pieceMovesFrom(board, list, AllSquares, target);
}

Move* pawnCaptures(const Board& board, Move* list, Bitboard fromMask, Bitboard target) {
    const int us = board.sideToMove;
    const Bitboard pawns = piecesOf(board, Pawn, us) & fromMask;
    // Towards the a-file first, then towards the h-file.
    Bitboard left, right;
    int leftOffset, rightOffset;
    if (us == White) {
        left = ((pawns & ~FileA) << 7) & target;
        right = ((pawns & ~FileH) << 9) & target;
        leftOffset = 7;
        rightOffset = 9;
    } else {
        left = ((pawns & ~FileA) >> 9) & target;
        right = ((pawns & ~FileH) >> 7) & target;
        leftOffset = -9;
        rightOffset = -7;
    }
    for (int pass = 0; pass < 2; ++pass) {
        Bitboard targets = pass == 0 ? left : right;
        const int offset = pass == 0 ? leftOffset : rightOffset;
        for (; targets; targets = withoutLowest(targets)) {
            const int to = lowestSquare(targets);
            int flags = 0;
            if (bit(to) & LastRanks) flags = PromoteQueen;
            else if (board.squares[to] == NoPiece) flags = EnPassantFlag;  // only the en-passant square is empty
            *list++ = makeMoveWord(to - offset, to, flags);
        }
    }
    return list;
}

Move* promotionPushes(const Board& board, Move* list, Bitboard fromMask, Bitboard target) {
    const int us = board.sideToMove;
    const Bitboard pawns = piecesOf(board, Pawn, us) & fromMask & (us == White ? Rank7 : Rank2);
    const Bitboard targets = pushed(pawns, us) & ~occupied(board) & target;
    return emitShifted(list, targets, us == White ? 8 : -8, PromoteQueen);
}

Move* pawnPushes(const Board& board, Move* list, Bitboard fromMask, Bitboard target) {
    const int us = board.sideToMove;
    const Bitboard empty = ~occupied(board);
    const Bitboard pawns = piecesOf(board, Pawn, us) & fromMask;
    const int step = us == White ? 8 : -8;
    // Pawns about to promote push only through promotionPushes.
    const Bitboard singles = pushed(pawns & ~(us == White ? Rank7 : Rank2), us) & empty;
    list = emitShifted(list, singles & target, step);
    const Bitboard doubles = pushed(singles & (us == White ? Rank2 << 8 : Rank7 >> 8), us) & empty & target;
    return emitShifted(list, doubles, 2 * step);
}

Move* castlingMoves(const Board& board, Move* list) {
    const CastlingRule* rules = castlingRulesOf(board);
    for (int i = 0; i < 2; ++i)
        if (canCastle(board, rules[i])) *list++ = rules[i].move;
    return list;
}

Move* generateCaptures(const Board& board, Move* list) {
    const int us = board.sideToMove;
    const Bitboard them = piecesOf(board, us ^ 1);
    list = pieceMoves(board, list, them);
    const int king = board.kingSquare[us];
    list = emitFrom(list, king, kingAttacks[king] & them);
    list = promotionPushes(board, list, AllSquares, LastRanks);
    list = pawnCaptures(board, list, AllSquares, them | enPassantTarget(board));
    *list = NoMove;
    return list;
}

Move* generateQuiet(const Board& board, Move* list) {
    const Bitboard empty = ~occupied(board);
    list = pieceMoves(board, list, empty);
    const int king = board.kingSquare[board.sideToMove];
    list = emitFrom(list, king, kingAttacks[king] & empty);
    list = castlingMoves(board, list);
    list = pawnPushes(board, list, AllSquares, empty);
    *list = NoMove;
    return list;
}

Move* generateEvasions(const Board& board, Move* list) {
    const int us = board.sideToMove;
    const int them = us ^ 1;
    const int king = board.kingSquare[us];
    const Bitboard checkers = attackersOf(board, king, them);
    if (!checkers) {
        *list = NoMove;
        return list;
    }

    // The line of a checking slider; 0 for pawns and knights.
    auto lineOf = [&](int checker) {
        return pieceType(board.squares[checker]) == Pawn ? 0 : int(directionBetween[checker][king]);
    };
    const int first = lowestSquare(checkers);
    const bool singleCheck = withoutLowest(checkers) == 0;
    const int line1 = lineOf(first);
    const int second = singleCheck ? first : highestSquare(checkers);
    const int line2 = singleCheck ? 0 : lineOf(second);

    // A king stepping straight away from a checking slider stays on its line, although the
    // square is not attacked while the king still stands in the way.
    for (Bitboard steps = kingAttacks[king] & ~piecesOf(board, us); steps; steps = withoutLowest(steps)) {
        const int to = lowestSquare(steps);
        const int direction = directionBetween[king][to];
        if (direction == line1 || direction == line2) continue;
        if (isAttacked(board, to, them)) continue;
        *list++ = makeMoveWord(king, to);
    }

    if (singleCheck) {
        Bitboard target = bit(first);
        if (line1 != 0) target |= squaresBetween[first][king];
        const Bitboard movers = ~pinnedPieces(board);
        list = pieceMovesFrom(board, list, movers, target);
        list = promotionPushes(board, list, movers, target);
        Bitboard captureTarget = target & piecesOf(board, them);
        const int epSquare = board.state.epSquare;
        // Only the pawn that has just made the double step can be taken en passant out of check.
        if (epSquare != NoSquare && (epSquare - second == 8 || second - epSquare == 8))
            captureTarget |= enPassantTarget(board);
        Move* captures = list;
        list = pawnCaptures(board, list, movers, captureTarget);
        // Taking the checker en passant lifts two pawns at once and may open a line to the king
        // behind the captured one: the same line test as any other en-passant capture.
        if (captureTarget & ~piecesOf(board, them)) list = withoutExposingEnPassant(board, captures, list);
        list = pawnPushes(board, list, movers, target & ~occupied(board));
    }
    *list = NoMove;
    return list;
}

Move* generateQuietChecks(const Board& board, Move* list) {
    const int us = board.sideToMove;
    const int them = us ^ 1;
    const int enemyKing = board.kingSquare[them];
    const Bitboard empty = ~occupied(board);
    const Bitboard orthogonal = rookAttacksFrom(board, enemyKing);
    const Bitboard diagonal = bishopAttacksFrom(board, enemyKing);
    const Bitboard lines = orthogonal | diagonal;
    const Bitboard knightChecks = knightAttacks[enemyKing] & empty;

    // Queens: direct checks along any line.
    for (Bitboard pieces = piecesOf(board, Queen, us); pieces; pieces = withoutLowest(pieces)) {
        const int from = lowestSquare(pieces);
        list = emitFrom(list, from, queenAttacksFrom(board, from) & lines & empty);
    }
    // Rooks: direct checks, then every other move when the rook shields a diagonal slider.
    for (Bitboard pieces = piecesOf(board, Rook, us); pieces; pieces = withoutLowest(pieces)) {
        const int from = lowestSquare(pieces);
        const Bitboard moves = rookAttacksFrom(board, from) & empty;
        list = emitFrom(list, from, moves & orthogonal);
        const int line = discoveryLine(board, enemyKing, from, lines, us);
        if (line != 0 && isDiagonal(line)) list = emitFrom(list, from, moves & ~orthogonal);
    }
    // Bishops: the mirror image.
    for (Bitboard pieces = piecesOf(board, Bishop, us); pieces; pieces = withoutLowest(pieces)) {
        const int from = lowestSquare(pieces);
        const Bitboard moves = bishopAttacksFrom(board, from) & empty;
        list = emitFrom(list, from, moves & diagonal);
        const int line = discoveryLine(board, enemyKing, from, lines, us);
        if (line != 0 && !isDiagonal(line)) list = emitFrom(list, from, moves & ~diagonal);
    }
    // Knights: direct checks, then every other move when the knight shields any slider.
    for (Bitboard pieces = piecesOf(board, Knight, us); pieces; pieces = withoutLowest(pieces)) {
        const int from = lowestSquare(pieces);
        const Bitboard moves = knightAttacks[from] & empty;
        list = emitFrom(list, from, moves & knightChecks);
        if (discoveryLine(board, enemyKing, from, lines, us) != 0)
            list = emitFrom(list, from, moves & ~knightChecks);
    }
    // The king uncovers a check when it leaves the line.
    const int king = board.kingSquare[us];
    if (const int line = discoveryLine(board, enemyKing, king, lines, us); line != 0) {
        for (Bitboard steps = kingAttacks[king] & empty; steps; steps = withoutLowest(steps)) {
            const int to = lowestSquare(steps);
            const int direction = directionBetween[king][to];
            if (direction != line && direction != -line) *list++ = makeMoveWord(king, to);
        }
    }
    // Castling that checks with the rook on its new square (the king still on its own).
    const CastlingRule* rules = castlingRulesOf(board);
    for (int i = 0; i < 2; ++i)
        if ((orthogonal & bit(rules[i].rookTo)) && canCastle(board, rules[i])) *list++ = rules[i].move;
    // Pawn pushes onto the squares from which a pawn attacks the king.
    list = pawnPushes(board, list, AllSquares, pawnAttacks[enemyKing][them] & empty);
    // Pawns that shield a slider on a rank or diagonal uncover it with any push.
    Bitboard shields = 0;
    for (Bitboard pawns = piecesOf(board, Pawn, us) & lines; pawns; pawns = withoutLowest(pawns)) {
        const int square = lowestSquare(pawns);
        const int line = discoveryLine(board, enemyKing, square, lines, us);
        if (line != 0 && line != 8 && line != -8) shields |= bit(square);
    }
    if (shields) list = pawnPushes(board, list, shields, empty);
    *list = NoMove;
    return list;
}

int legalMoves(const Board& board, Move* list) {
    Move* end;
    if (board.state.inCheck) {
        end = generateEvasions(board, list);
    } else {
        end = generateQuiet(board, generateCaptures(board, list));
        // Out of check only a king move, an en-passant capture or a pinned piece's move can
        // leave the king attacked: the others need no test.
        const Bitboard tested = pinnedPieces(board) | bit(board.kingSquare[board.sideToMove]);
        Move* kept = list;
        for (Move* move = list; move != end; ++move) {
            const bool safe = !(tested & bit(moveFrom(*move))) && !isEnPassant(*move);
            if (safe || isLegal(board, *move)) *kept++ = *move;
        }
        end = kept;
        *end = NoMove;
    }
    // Under-promotions, walked from the end of the list; only a pawn on the seventh promotes.
    Move* appended = end;
    const int us = board.sideToMove;
    if (!(piecesOf(board, Pawn, us) & (us == White ? Rank7 : Rank2))) return int(end - list);
    for (Move* move = end; move != list;) {
        --move;
        if (movePromotion(*move) == 0) continue;
        const Move base = *move & ~Move(0x7000);
        *appended++ = base | PromoteRook;
        *appended++ = base | PromoteBishop;
        *appended++ = base | PromoteKnight;
    }
    return int(appended - list);
}

int legalMoveCount(const Board& board) {
    Move list[MoveListCapacity];  // only the moves that are tested: few
    const int us = board.sideToMove;
    const Bitboard own = piecesOf(board, us);
    const Bitboard them = piecesOf(board, us ^ 1);
    const Bitboard empty = ~occupied(board);
    const Bitboard pinned = pinnedPieces(board);
    int count = 0;

    // Pieces that are not pinned: every target is a legal move.
    const Bitboard queens = piecesOf(board, Queen, us) & ~pinned;
    for (Bitboard pieces = (piecesOf(board, Rook, us) & ~pinned) | queens; pieces; pieces = withoutLowest(pieces))
        count += popCount(rookAttacksFrom(board, lowestSquare(pieces)) & ~own);
    for (Bitboard pieces = (piecesOf(board, Bishop, us) & ~pinned) | queens; pieces; pieces = withoutLowest(pieces))
        count += popCount(bishopAttacksFrom(board, lowestSquare(pieces)) & ~own);
    for (Bitboard pieces = piecesOf(board, Knight, us) & ~pinned; pieces; pieces = withoutLowest(pieces))
        count += popCount(knightAttacks[lowestSquare(pieces)] & ~own);

    // Pawns that are not pinned, by target sets; a promotion counts four times.
    const Bitboard pawns = piecesOf(board, Pawn, us) & ~pinned;
    const Bitboard singles = pushed(pawns, us) & empty;
    const Bitboard doubles = pushed(singles & (us == White ? Rank2 << 8 : Rank7 >> 8), us) & empty;
    const Bitboard leftCaptures = (us == White ? (pawns & ~FileA) << 7 : (pawns & ~FileA) >> 9) & them;
    const Bitboard rightCaptures = (us == White ? (pawns & ~FileH) << 9 : (pawns & ~FileH) >> 7) & them;
    for (const Bitboard targets : {singles, leftCaptures, rightCaptures})
        count += popCount(targets & ~LastRanks) + 4 * popCount(targets & LastRanks);
    count += popCount(doubles);

    // The rest is generated and tested: king moves, pinned pieces' moves and en passant.
    const int king = board.kingSquare[us];
    Move* end = emitFrom(list, king, kingAttacks[king] & ~own);
    end = castlingMoves(board, end);
    if (pinned) {
        end = pieceMovesFrom(board, end, pinned, ~own);
        end = promotionPushes(board, end, pinned, LastRanks);
        end = pawnCaptures(board, end, pinned, them);
        end = pawnPushes(board, end, pinned, empty);
    }
    end = pawnCaptures(board, end, AllSquares, enPassantTarget(board));
    for (Move* move = list; move != end; ++move)
        if (isLegal(board, *move)) count += movePromotion(*move) != 0 ? 4 : 1;
    return count;
}
