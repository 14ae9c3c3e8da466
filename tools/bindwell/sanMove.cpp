// Move-token matching: SAN with or without capture marks, "=" and check or annotation
// glyphs, castling with O or 0, and coordinate moves such as e2e4 or e7e8q.
#include "tools/bindwell/sanMove.h"

#include <cstring>

#include "engine/position/legality.h"
#include "engine/position/moveGen.h"
#include "engine/position/tables.h"

namespace {

struct TokenMove {
    int pieceType;   // 0: not stated (a pawn, unless the from-square is given in full)
    int fromFile;    // -1: not stated
    int fromRank;    // -1: not stated
    int to;
    int promotion;   // 0: none stated
    int castle;      // 0 none, 1 short, 2 long
};

int pieceTypeOf(char letter) {
    switch (letter) {
        case 'N': return Knight;
        case 'B': return Bishop;
        case 'R': return Rook;
        case 'Q': return Queen;
        case 'K': return King;
        case 'P': return Pawn;
        default: return 0;
    }
}

int promotionTypeOf(char letter) {
    if (letter >= 'a' && letter <= 'z') letter = char(letter - 'a' + 'A');
    int type = pieceTypeOf(letter);
    return type == Pawn || type == King ? 0 : type;
}

bool isFile(char c) { return c >= 'a' && c <= 'h'; }
bool isRank(char c) { return c >= '1' && c <= '8'; }

bool parseCastle(const char* text, TokenMove& parsed) {
    char shape[8];
    int length = 0;
    for (; *text && length < 7; ++text) {
        char c = *text;
        if (c == '0' || c == 'o') c = 'O';
        shape[length++] = c;
    }
    if (*text) return false;
    shape[length] = 0;
    if (std::strcmp(shape, "O-O") == 0 || std::strcmp(shape, "OO") == 0) parsed.castle = 1;
    else if (std::strcmp(shape, "O-O-O") == 0 || std::strcmp(shape, "OOO") == 0) parsed.castle = 2;
    return parsed.castle != 0;
}

bool parseToken(const char* token, TokenMove& parsed) {
    parsed = TokenMove{0, -1, -1, -1, 0, 0};
    char text[32];
    size_t length = std::strlen(token);
    if (length == 0 || length >= sizeof text) return false;
    std::memcpy(text, token, length + 1);
    // Check marks, annotation glyphs and glued evaluations ("Bb5+-", "e4!?", "Qh4#").
    while (length > 0 && std::strchr("+#!?-=/", text[length - 1])) text[--length] = 0;
    if (length == 0) return false;
    if (parseCastle(text, parsed)) return true;

    const char* cursor = text;
    if (pieceTypeOf(*cursor)) parsed.pieceType = pieceTypeOf(*cursor++);

    // Keep squares and a promotion letter; drop capture, dash, "=" and "/" marks and brackets.
    char squares[16];
    int count = 0;
    for (; *cursor; ++cursor) {
        char c = *cursor;
        if (c == 'x' || c == ':' || c == '-' || c == '=' || c == '/' || c == '(' || c == ')') continue;
        if (count == int(sizeof squares) - 1) return false;
        squares[count++] = *cursor;
    }
    squares[count] = 0;
    if (count >= 3 && isRank(squares[count - 2]) && promotionTypeOf(squares[count - 1])) {
        parsed.promotion = promotionTypeOf(squares[count - 1]);
        squares[--count] = 0;
    }
    if (count < 2 || count > 4 || !isFile(squares[count - 2]) || !isRank(squares[count - 1])) return false;
    parsed.to = makeSquare(squares[count - 2] - 'a', squares[count - 1] - '1');
    if (count == 4) {
        if (!isFile(squares[0]) || !isRank(squares[1])) return false;
        parsed.fromFile = squares[0] - 'a';
        parsed.fromRank = squares[1] - '1';
    } else if (count == 3) {
        if (isFile(squares[0])) parsed.fromFile = squares[0] - 'a';
        else if (isRank(squares[0])) parsed.fromRank = squares[0] - '1';
        else return false;
    }
    return true;
}

bool matchesCastle(const Board& board, Move move, int castle) {
    int from = moveFrom(move);
    if (pieceType(board.squares[from]) != King) return false;
    return moveTo(move) == from + (castle == 1 ? 2 : -2);
}

bool matchesMove(const Board& board, Move move, const TokenMove& parsed) {
    if (parsed.castle) return matchesCastle(board, move, parsed.castle);
    int from = moveFrom(move);
    if (moveTo(move) != parsed.to) return false;
    if (parsed.fromFile >= 0 && fileOf(from) != parsed.fromFile) return false;
    if (parsed.fromRank >= 0 && rankOf(from) != parsed.fromRank) return false;
    // Without a piece letter a move is a pawn's, unless the from-square is given in full
    // (coordinates, where e1g1 also names castling).
    bool fullFrom = parsed.fromFile >= 0 && parsed.fromRank >= 0;
    int wanted = parsed.pieceType ? parsed.pieceType : (fullFrom ? 0 : Pawn);
    if (wanted && pieceType(board.squares[from]) != wanted) return false;
    // A promotion without a stated piece is taken as a queen.
    int promotion = movePromotion(move);
    if (promotion) return promotion == (parsed.promotion ? parsed.promotion : Queen);
    return parsed.promotion == 0;
}

}  // namespace

Move findTokenMove(const Board& board, const Move* legal, int legalCount, const char* token, TokenMatch* match) {
    TokenMatch ignored;
    if (!match) match = &ignored;
    TokenMove parsed;
    if (!parseToken(token, parsed)) {
        *match = TokenMatch::NotAMove;
        return NoMove;
    }
    Move found = NoMove;
    for (int i = 0; i < legalCount; ++i) {
        if (!matchesMove(board, legal[i], parsed)) continue;
        if (found) {
            *match = TokenMatch::Ambiguous;
            return NoMove;
        }
        found = legal[i];
    }
    *match = found ? TokenMatch::Found : TokenMatch::NoLegalMove;
    return found;
}

Move findGameMove(const Board& board, const char* token, TokenMatch* match) {
    TokenMatch ignored;
    if (!match) match = &ignored;
    TokenMove parsed;
    if (!parseToken(token, parsed)) {
        *match = TokenMatch::NotAMove;
        return NoMove;
    }
    // Evasions are legal as generated; other moves are pseudo-legal until tested. A knight,
    // bishop, rook or queen move needs only that piece's moves to its square. Promotions come
    // as queen promotions and take the piece the token names.
    Move list[MoveListCapacity];
    bool evasions = board.state.inCheck != 0;
    Move* end;
    if (evasions) {
        end = generateEvasions(board, list);
    } else if (parsed.pieceType >= Knight && parsed.pieceType <= Queen) {
        const int us = board.sideToMove;
        end = pieceMovesFrom(board, list, piecesOf(board, parsed.pieceType, us), squareBit[parsed.to] & ~piecesOf(board, us));
    } else {
        end = generateQuiet(board, generateCaptures(board, list));
    }
    Move found = NoMove;
    for (Move* candidate = list; candidate != end; ++candidate) {
        Move move = *candidate;
        if (movePromotion(move)) move = Move((move & ~Move(0x7000)) | (parsed.promotion ? parsed.promotion : Queen) << 12);
        if (!matchesMove(board, move, parsed)) continue;
        if (!evasions && !isLegal(board, *candidate)) continue;
        if (found) {
            *match = TokenMatch::Ambiguous;
            return NoMove;
        }
        found = move;
    }
    *match = found ? TokenMatch::Found : TokenMatch::NoLegalMove;
    return found;
}
