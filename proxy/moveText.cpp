// Reading a move text against the proxy board.
#include "proxy/moveText.h"

#include <cstring>
#include <initializer_list>

namespace {

bool isFileLetter(char c) { return c >= 'a' && c <= 'h'; }
bool isRankDigit(char c) { return c >= '1' && c <= '8'; }
// The terminating zero counts as blank, so loops that skip forward must test for it themselves.
// Bytes from 128 up are negative as signed char and count as blank too.
bool isBlankByte(char c) { return static_cast<signed char>(c) <= 32; }
// Ends a pawn target: the text's end, a blank or control byte, or a check/annotation mark.
bool isSuffix(char c) { return isBlankByte(c) || std::strchr("+#=!?", c) != nullptr; }

// Packs four coordinates of 0 to 7 into four bits each: e2e4 is files 4 and 4, ranks 1 and 3,
// which gives 0x4143. bookWordOf and engineMoveText unpack the same layout.
ProxyMove moveWord(int fromFile, int fromRank, int toFile, int toRank) {
    return ProxyMove(fromFile << 12 | fromRank << 8 | toFile << 4 | toRank);
}

// Accepts letters in either case or zeros, but not a mixture such as "0-O". Only the beginning of
// the text is compared, so "O-O-O" also matches the short pattern and the caller must ask for the
// long side first.
bool castlingText(const char* t, bool longSide) {
    const char* pattern = longSide ? "O-O-O" : "O-O";
    size_t length = std::strlen(pattern);
    bool letters = true, zeros = true;
    for (size_t i = 0; i < length; ++i) {
        if (pattern[i] == 'O') {
            letters = letters && (t[i] == 'O' || t[i] == 'o');
            zeros = zeros && t[i] == '0';
        } else {
            letters = letters && t[i] == '-';
            zeros = zeros && t[i] == '-';
        }
    }
    return letters || zeros;
}

// Castling of the side to move; the rights and the presence of king and rook are not checked.
ProxyMove castle(ProxyBoard* board, bool longSide) {
    bool white = board->sideToMove == 0;
    int rank = white ? 0 : 7;
    char* row = board->rows[rank];
    // The characters are file numbers, ended by the string's zero: b, c and d for the long side, f
    // and g for the short. The b-file must be empty but, unlike the king's squares below, may be
    // attacked.
    const char* empty = longSide ? "\1\2\3" : "\5\6";
    for (const char* f = empty; *f; ++f) {
        if (row[int(*f)] != ' ') return NoProxyMove;
    }
    // The square the king crosses and the one it lands on: d and c, or f and g.
    int safe[2] = {longSide ? 2 : 5, longSide ? 3 : 6};
    for (int file : safe) {
        if (attackedBySliders(board, file, rank, !white)) return NoProxyMove;
    }
    if (inCheckBySliders(board, white ? 'K' : 'k')) return NoProxyMove;
    char king = white ? 'K' : 'k', rook = white ? 'R' : 'r';
    int kingTo = longSide ? 2 : 6, rookTo = longSide ? 3 : 5;
    // Every refusal comes before this first write, so a refused castling leaves the board as it
    // was.
    row[4] = ' ';
    row[longSide ? 0 : 7] = ' ';
    row[kingTo] = king;
    row[rookTo] = rook;
    // Recorded as the king's move. Its starting rank is 0 or 7, so pawnGeometry cannot take it for
    // a pawn's double step.
    board->lastFromFile = 4, board->lastFromRank = uint8_t(rank);
    board->lastToFile = uint8_t(kingTo), board->lastToRank = uint8_t(rank);
    board->sideToMove ^= 1;
    return moveWord(4, rank, kingTo, rank);
}

// Where a move may start: a square, a file, a rank, or anywhere (-1 for free coordinates).
struct Origin {
    int file;
    int rank;
};

// First square (file by file from a, rank by rank from 1) holding the letter within the origin
// from which the piece can reach the target; answers false when there is none.
bool findMover(ProxyBoard* board, char letter, Origin origin, int toFile, int toRank, int* fromFile, int* fromRank) {
    for (int file = 0; file < 8; ++file) {
        if (origin.file >= 0 && file != origin.file) continue;
        for (int rank = 0; rank < 8; ++rank) {
            if (origin.rank >= 0 && rank != origin.rank) continue;
            char piece = pieceAt(board, file, rank);
            if (piece == ' ') continue;
            // A letter of zero matches any piece of the side to move; findPawnMover uses this for
            // its second round.
            bool matches = letter ? piece == letter : (board->sideToMove == 0 ? isWhitePiece(piece) : isBlackPiece(piece));
            // canMove also refuses moves that open a slider's line to the king. Of two knights
            // that reach the square, a pinned one is passed over and the free one is found.
            if (matches && canMove(board, file, rank, toFile, toRank)) {
                *fromFile = file, *fromRank = rank;
                return true;
            }
        }
    }
    return false;
}

// The pawn search, then the same search with any piece of the side to move; a target rank of
// -1 tries every rank (the file-to-file capture).
bool findPawnMover(ProxyBoard* board, Origin origin, int toFile, int toRank, int* fromFile, int* fromRank, int* foundToRank) {
    char pawn = board->sideToMove == 0 ? 'P' : 'p';
    // A pawn wins over a piece: "e4" moves a piece to e4 only when no pawn can go there.
    for (char letter : {pawn, char(0)}) {
        if (toRank >= 0) {
            if (findMover(board, letter, origin, toFile, toRank, fromFile, fromRank)) {
                *foundToRank = toRank;
                return true;
            }
            continue;
        }
        // For "ed" with a white pawn on e4 and a black piece on d5, the pairs are tried until from
        // is 3 and to is 4; the first legal pair wins.
        for (int from = 0; from < 8; ++from) {
            for (int to = 0; to < 8; ++to) {
                if (findMover(board, letter, Origin{origin.file, from}, toFile, to, fromFile, fromRank)) {
                    *foundToRank = to;
                    return true;
                }
            }
        }
    }
    return false;
}

// The promotion piece named at the end of the text (after its marks), else a queen.
char promotionLetter(const char* t, bool white) {
    // Marks are dropped first, so "e8=N+" ends in N. For a plain "e8" the last character is the
    // digit, which is no piece letter, and the queen is taken.
    size_t length = std::strlen(t);
    while (length > 0 && isSuffix(t[length - 1])) --length;
    char last = length > 0 ? char(t[length - 1] | 0x20) : 'q';
    char kind = std::strchr("rnbq", last) && last != 0 ? last : 'q';
    return white ? char(kind - 32) : kind;
}

}  // namespace

// Cuts the text down to a short cleaned copy, tries castling, then lets the first character choose
// the notation. Each branch only fills in the from- and to-squares, by reading them or by
// searching with findMover; the shared end tests the move with canMove and plays it.
ProxyMove applyMoveText(ProxyBoard* board, const char* text) {
    char copy[16];
    size_t length = 0;
    // Lines may have any length; only the first 15 characters are looked at, which keeps the copy
    // within its array.
    while (length < 15 && text[length]) {
        copy[length] = text[length];
        ++length;
    }
    copy[length] = 0;
    const char* start = copy;
    while (*start && (isBlankByte(*start) || *start == '.')) ++start;
    // Zero-filled, so the tests below may look at t[4] even when the text is shorter: they meet a
    // zero and fail.
    char t[16] = {};
    std::strcpy(t, start);
    // Removes the line feed and blanks at the end.
    for (size_t end = std::strlen(t); end > 0 && isBlankByte(t[end - 1]); --end) t[end - 1] = 0;

    bool white = board->sideToMove == 0;
    // Long before short, because "O-O-O" begins with "O-O". The coordinate spelling counts as
    // castling only with a king on its home square; a rook going e1 to c1 falls through to the
    // coordinate branch. A castling king must be caught here, as canMove lets a king go one square
    // only.
    if (castlingText(t, true) || (std::strncmp(t, "e8c8", 4) == 0 && pieceAt(board, 4, 7) == 'k') ||
        (std::strncmp(t, "e1c1", 4) == 0 && pieceAt(board, 4, 0) == 'K'))
        return castle(board, true);
    if (castlingText(t, false) || (std::strncmp(t, "e8g8", 4) == 0 && pieceAt(board, 4, 7) == 'k') ||
        (std::strncmp(t, "e1g1", 4) == 0 && pieceAt(board, 4, 0) == 'K'))
        return castle(board, false);

    int fromFile = -1, fromRank = -1, toFile = -1, toRank = -1;
    bool found = false;
    // The text names both squares, so nothing is searched; whether the move is legal is settled by
    // canMove at the end.
    if (isFileLetter(t[0]) && isRankDigit(t[1]) && isFileLetter(t[2]) && isRankDigit(t[3])) {
        fromFile = t[0] - 'a', fromRank = t[1] - '1', toFile = t[2] - 'a', toRank = t[3] - '1';
        found = true;
    } else if (t[0] && std::strchr("NBRQKnrqk", t[0])) {
        // The side to move, not the typed case, sets the letter's case: "nf3" finds White's 'N'.
        // Lower-case b is not among the letters above because it names a file, so "b4" is read as
        // a pawn move.
        char letter = white ? char(t[0] & ~0x20) : char(t[0] | 0x20);
        Origin origin{-1, -1};
        // The fullest form must come first: "Ng1f3" would otherwise match the plain
        // piece-and-square form below and be read as a move to g1.
        if (isFileLetter(t[1]) && isRankDigit(t[2]) && isFileLetter(t[3]) && isRankDigit(t[4])) {
            origin = Origin{t[1] - 'a', t[2] - '1'};
            toFile = t[3] - 'a', toRank = t[4] - '1';
        } else if (isFileLetter(t[2]) && isRankDigit(t[3]) && (isRankDigit(t[1]) || isFileLetter(t[1]) || t[1] == 'x')) {
            // "Nbd2" sets origin.file to 1 with target file 3, rank 1; "R1e2" sets origin.rank to
            // 0; the x of "Nxf3" limits nothing.
            if (isRankDigit(t[1])) origin.rank = t[1] - '1';
            if (isFileLetter(t[1])) origin.file = t[1] - 'a';
            toFile = t[2] - 'a', toRank = t[3] - '1';
        } else if (isFileLetter(t[1]) && isRankDigit(t[2])) {
            toFile = t[1] - 'a', toRank = t[2] - '1';
        } else if (isFileLetter(t[1]) && t[2] == 'x' && isFileLetter(t[3]) && isRankDigit(t[4])) {
            origin.file = t[1] - 'a';
            toFile = t[3] - 'a', toRank = t[4] - '1';
        } else if (isRankDigit(t[1]) && t[2] == 'x' && isFileLetter(t[3]) && isRankDigit(t[4])) {
            origin.rank = t[1] - '1';
            toFile = t[3] - 'a', toRank = t[4] - '1';
        } else {
            return NoProxyMove;
        }
        found = findMover(board, letter, origin, toFile, toRank, &fromFile, &fromRank);
    } else if (isFileLetter(t[0])) {
        Origin origin{-1, -1};
        int wantedRank = -1;
        if (isRankDigit(t[1]) && isSuffix(t[2])) {
            // An equals sign must be followed by a piece letter, as in "e8=Q".
            if (t[2] == '=' && !(t[3] && std::strchr("rnbqRNBQ", t[3]))) return NoProxyMove;
            toFile = t[0] - 'a', wantedRank = t[1] - '1';
        } else if (isFileLetter(t[1]) && isSuffix(t[2])) {
            // A file-to-file capture such as "ed": wantedRank stays -1, and findPawnMover tries
            // the ranks and reports the one it found through toRank.
            origin.file = t[0] - 'a';
            toFile = t[1] - 'a';
        } else if (isFileLetter(t[1]) && isRankDigit(t[2])) {
            origin.file = t[0] - 'a';
            toFile = t[1] - 'a', wantedRank = t[2] - '1';
        } else if (t[1] == 'x' && isFileLetter(t[2]) && isRankDigit(t[3])) {
            origin.file = t[0] - 'a';
            toFile = t[2] - 'a', wantedRank = t[3] - '1';
        } else {
            return NoProxyMove;
        }
        found = findPawnMover(board, origin, toFile, wantedRank, &fromFile, &fromRank, &toRank);
    } else if (isRankDigit(t[0]) && t[1] == 'x' && isFileLetter(t[2]) && isRankDigit(t[3])) {
        // A capture that names only the starting rank: "5xd6" searches rank index 4 for a pawn,
        // then for any piece, that can take on d6.
        toFile = t[2] - 'a';
        found = findPawnMover(board, Origin{-1, t[0] - '1'}, toFile, t[3] - '1', &fromFile, &fromRank, &toRank);
    }
    if (!found) return NoProxyMove;

    // Needed for plain coordinates, which nothing has tested yet, and after a search too, because
    // findMover drops the en-passant location that canMove answers.
    int check = canMove(board, fromFile, fromRank, toFile, toRank);
    if (check == 0) return NoProxyMove;
    // En passant: the captured pawn is not on the target square. Its place is file times 16 plus
    // rank, so 52 clears file 3, rank 4, the square d5.
    if (check != OrdinaryMove) board->rows[check & 15][check >> 4] = ' ';
    char piece = pieceAt(board, fromFile, fromRank);
    if ((piece == 'P' && toRank == 7) || (piece == 'p' && toRank == 0)) piece = promotionLetter(t, piece == 'P');
    board->rows[toRank][toFile] = piece;
    board->rows[fromRank][fromFile] = ' ';
    board->sideToMove ^= 1;
    // The next pawnGeometry call reads these fields to see whether en passant is allowed.
    board->lastFromFile = uint8_t(fromFile), board->lastFromRank = uint8_t(fromRank);
    board->lastToFile = uint8_t(toFile), board->lastToRank = uint8_t(toRank);
    return moveWord(fromFile, fromRank, toFile, toRank);
}

// For e2e4, 0x4143 gives from-square 4 + 8 = 12 and to-square 4 + 24 = 28, so the word is 12 + 28
// * 64 = 1804. The promotion piece is not part of it.
uint16_t bookWordOf(ProxyMove move) {
    int fromFile = move >> 12 & 15, fromRank = move >> 8 & 15, toFile = move >> 4 & 15, toRank = move & 15;
    return uint16_t((fromFile + 8 * fromRank) | (toFile + 8 * toRank) << 6);
}

// The reverse of bookWordOf: 1804 gives files 4 and 4, ranks 1 and 3, hence "e2e4". Bits above the
// twelfth are ignored.
void coordinateText(uint16_t bookWord, char text[6]) {
    text[0] = char('a' + (bookWord & 7));
    text[1] = char('1' + (bookWord >> 3 & 7));
    text[2] = char('a' + (bookWord >> 6 & 7));
    text[3] = char('1' + (bookWord >> 9 & 7));
    text[4] = '\n';
    text[5] = 0;
}

void engineMoveText(const ProxyBoard* before, const ProxyBoard* after, ProxyMove move, char text[7]) {
    int fromFile = move >> 12 & 15, fromRank = move >> 8 & 15, toFile = move >> 4 & 15, toRank = move & 15;
    int length = 0;
    text[length++] = char('a' + fromFile);
    text[length++] = char('1' + fromRank);
    text[length++] = char('a' + toFile);
    text[length++] = char('1' + toRank);
    // The mover must be read from the board before the move, as its square is empty afterwards;
    // the promoted piece exists only on the board after it.
    char mover = pieceAt(before, fromFile, fromRank);
    if ((mover == 'P' && toRank == 7) || (mover == 'p' && toRank == 0)) {
        char promoted = pieceAt(after, toFile, toRank);
        text[length++] = char(isWhitePiece(promoted) ? promoted - 'A' + 'a' : promoted);
    }
    text[length++] = '\n';
    text[length] = 0;
}
