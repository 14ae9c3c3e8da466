// FEN checks: the text's fields first, then the position the reader builds from it.
#include "engine/frontend/fenCheck.h"

#include <cstring>

#include "engine/position/attacks.h"
#include "engine/position/blankByte.h"
#include "engine/position/coordinates.h"
#include "engine/position/readFen.h"

namespace {

constexpr int MaxFields = 6;
// Room for 95 characters and the zero. The longest well-formed placement, eight ranks of eight
// letters with seven slashes, takes 71.
constexpr int FieldBytes = 96;

struct Fields {
    char text[MaxFields][FieldBytes];
    int count;
};

// Splits at blanks; false when there are more than six fields or one is too long.
bool splitFields(const char* text, Fields& fields) {
    fields.count = 0;
    for (;;) {
        while (*text != 0 && isBlankByte(*text)) ++text;
        if (*text == 0) return true;
        // Tested only once another field has begun, so blanks after the sixth field do no harm.
        if (fields.count == MaxFields) return false;
        int length = 0;
        while (text[length] != 0 && !isBlankByte(text[length])) ++length;
        if (length >= FieldBytes) return false;
        std::memcpy(fields.text[fields.count], text, size_t(length));
        fields.text[fields.count][length] = 0;
        ++fields.count;
        text += length;
    }
}

// Walks the text as a FEN is written, from rank 7 (the eighth) down to rank 0, with `file`
// counting the squares filled so far in the current rank. "4P3" gives 4, 5, 8 and is complete.
// Answers nullptr when nothing is wrong.
const char* placementProblem(const char* placement) {
    int rank = 7, file = 0;
    int kings[2] = {0, 0};
    int men[2] = {0, 0};
    for (const char* c = placement; *c != 0; ++c) {
        if (*c == '/') {
            if (file != 8) return "a rank of the placement does not have eight squares";
            // A slash after the eighth rank takes rank from 0 to -1 and ends here, even with
            // nothing behind it.
            if (--rank < 0) return "the placement has more than eight ranks";
            file = 0;
        } else if (*c >= '1' && *c <= '8') {
            file += *c - '0';
            if (file > 8) return "a rank of the placement does not have eight squares";
        } else {
            // The letter's index in pieceLetters is the piece code, from which type and colour are
            // taken. The digits 0 and 9 also reach this branch, as they are no valid run of empty
            // squares.
            const char* letter = std::strchr(pieceLetters, *c);
            if (*c == ' ' || letter == nullptr) return "unknown letter in the placement";
            if (file >= 8) return "a rank of the placement does not have eight squares";
            int piece = int(letter - pieceLetters);
            if (pieceType(piece) == King) ++kings[pieceColour(piece)];
            // Kings and pawns count as men too.
            if (++men[pieceColour(piece)] > MaxMenPerSide) return "a side has more than sixteen men";
            if (pieceType(piece) == Pawn && (rank == 0 || rank == 7)) {
                return "a pawn stands on the first or last rank";
            }
            ++file;
        }
    }
    // Too few slashes leave rank above 0. The last rank has no slash after it, so its width is
    // tested separately below.
    if (rank != 0) return "the placement does not have eight ranks";
    if (file != 8) return "a rank of the placement does not have eight squares";
    if (kings[White] != 1 || kings[Black] != 1) return "each side needs exactly one king";
    return nullptr;
}

// Digits only, so a sign is refused; the size of the number is not limited.
bool isNumber(const char* text) {
    if (*text == 0) return false;
    for (; *text != 0; ++text) {
        if (*text < '0' || *text > '9') return false;
    }
    return true;
}

// "-" or a subset of KQkq in that order.
bool castlingWellFormed(const char* text) {
    if (std::strcmp(text, "-") == 0) return true;
    const char* order = "KQkq";
    for (; *text != 0; ++text) {
        const char* at = std::strchr(order, *text);
        if (at == nullptr) return false;
        // The search goes on behind the letter just found, which enforces both order and
        // uniqueness: after "K" only "Qkq" is left, so "Kq" passes while "KK" and "qK" fail.
        order = at + 1;
    }
    return true;
}

bool holds(const Board& board, int square, int colour, int type) {
    return board.squares[square] == makePiece(colour, type);
}

// Tests what the text fields cannot show one by one. It relies on placementProblem having passed,
// so that each side has exactly one king and kingSquare is meaningful for both.
const char* positionProblem(const Board& board) {
    int castling = board.state.castling;
    // Squares count from a1 = 0 along the ranks to h8 = 63, so the kings' home squares are 4 (e1)
    // and 60 (e8), and the rooks' are 0, 7, 56 and 63.
    if ((castling & (CastleWhiteShort | CastleWhiteLong)) && !holds(board, 4, White, King)) {
        return "castling rights without the king on its square";
    }
    if ((castling & (CastleBlackShort | CastleBlackLong)) && !holds(board, 60, Black, King)) {
        return "castling rights without the king on its square";
    }
    if (((castling & CastleWhiteShort) && !holds(board, 7, White, Rook)) ||
        ((castling & CastleWhiteLong) && !holds(board, 0, White, Rook)) ||
        ((castling & CastleBlackShort) && !holds(board, 63, Black, Rook)) ||
        ((castling & CastleBlackLong) && !holds(board, 56, Black, Rook))) {
        return "castling rights without the rook on its square";
    }
    int us = board.sideToMove;
    int ep = board.state.epSquare;
    if (ep != NoSquare) {
        // The square a double step passed: on the mover's third rank, empty, with the pawn
        // that made the step in front of it.
        int pawnSquare = ep + (us == White ? -8 : 8);
        // Ranks count from 0, so 5 is the sixth rank seen from the side to move. With White to
        // move and e6 (44) given, the black pawn must stand on e5 (36); with Black to move and e3
        // (20), the white pawn on e4 (28).
        if (relativeRank(ep, us) != 5 || board.squares[ep] != NoPiece ||
            !holds(board, pawnSquare, us ^ 1, Pawn)) {
            return "the en-passant square does not follow a double step";
        }
    }
    // Only the king of the side not to move is tested, as it could be captured at once; the side
    // to move may be in check.
    if (isAttacked(board, board.kingSquare[us ^ 1], us)) {
        return "the side that has just moved is in check";
    }
    return nullptr;
}

}  // namespace

// The order matters: readFen takes any text, so it runs only after every field has passed, and
// positionProblem then judges the board it built. The first problem found is the one reported.
const char* fenProblem(const char* text) {
    static Fields fields;
    if (!splitFields(text, fields)) return "too many fields in the FEN";
    if (fields.count < 2) return "the FEN needs the placement and the side to move";
    if (const char* problem = placementProblem(fields.text[0])) return problem;
    const char* side = fields.text[1];
    if (std::strcmp(side, "w") != 0 && std::strcmp(side, "b") != 0) {
        return "the side to move is neither w nor b";
    }
    if (fields.count > 2 && !castlingWellFormed(fields.text[2])) {
        return "the castling field is not - or letters of KQkq in that order";
    }
    // The length is tested first, so squareFromText is given two-character text only.
    if (fields.count > 3 && std::strcmp(fields.text[3], "-") != 0 &&
        (std::strlen(fields.text[3]) != 2 || squareFromText(fields.text[3]) == NoSquare)) {
        return "the en-passant field is not - or a square";
    }
    for (int i = 4; i < fields.count; ++i) {
        if (!isNumber(fields.text[i])) return "the move counters are not numbers";
    }
    static Position scratch;
    readFen(scratch, text);
    return positionProblem(scratch.board);
}
