// The Passive style's piece-square pairs, summed incrementally by the board: an (opening,
// endgame) pair per piece code and square, from a table folded onto files a-d.
#include "engine/eval/passive/passiveEval.h"


namespace {

struct Pair {
    int16_t mg, eg;
};

// [type][rank 1-8][file a-d], White's side.
// clang-format off
const Pair pawnRows[8][4] = {
    {{-15, 0}, {-5, 0}, {0, 0}, {5, 0}},  {{-15, 0}, {-5, 0}, {0, 0}, {5, 0}},
    {{-15, 0}, {-5, 0}, {0, 0}, {15, 0}}, {{-15, 0}, {-5, 0}, {0, 0}, {25, 0}},
    {{-15, 0}, {-5, 0}, {0, 0}, {15, 0}}, {{-15, 0}, {-5, 0}, {0, 0}, {5, 0}},
    {{-15, 0}, {-5, 0}, {0, 0}, {5, 0}},  {{-15, 0}, {-5, 0}, {0, 0}, {5, 0}},
};
// Rim squares cost in both phases, and a knight on a8 or h8 loses far more in the opening (135)
// than on any other square.
const Pair knightRows[8][4] = {
    {{-50, -40}, {-40, -30}, {-30, -20}, {-25, -15}},
    {{-35, -30}, {-25, -20}, {-15, -10}, {-10, -5}},
    {{-20, -20}, {-10, -10}, {0, 0}, {5, 5}},
    {{-10, -15}, {0, -5}, {10, 5}, {15, 10}},
    {{-5, -15}, {5, -5}, {15, 5}, {20, 10}},
    {{-5, -20}, {5, -10}, {15, 0}, {20, 5}},
    {{-20, -30}, {-10, -20}, {0, -10}, {5, -5}},
    {{-135, -40}, {-25, -30}, {-15, -20}, {-10, -15}},
};
// In the opening the first rank scores 10 below the eighth on each file, a cost for undeveloped
// bishops; the endgame values are the same from both ends.
const Pair bishopRows[8][4] = {
    {{-18, -18}, {-18, -12}, {-16, -9}, {-14, -6}},
    {{-8, -12}, {0, -6}, {-2, -3}, {0, 0}},
    {{-6, -9}, {-2, -3}, {4, 0}, {2, 3}},
    {{-4, -6}, {0, 0}, {2, 3}, {8, 6}},
    {{-4, -6}, {0, 0}, {2, 3}, {8, 6}},
    {{-6, -9}, {-2, -3}, {4, 0}, {2, 3}},
    {{-8, -12}, {0, -6}, {-2, -3}, {0, 0}},
    {{-8, -18}, {-8, -12}, {-6, -9}, {-4, -6}},
};
// One row serves all ranks: a rook is scored by its file alone, and only in the opening.
const Pair rookRow[4] = {{-6, 0}, {-3, 0}, {0, 0}, {3, 0}};
const Pair queenRows[8][4] = {
    {{-5, -24}, {-5, -16}, {-5, -12}, {-5, -8}},
    {{0, -16}, {0, -8}, {0, -4}, {0, 0}},
    {{0, -12}, {0, -4}, {0, 0}, {0, 4}},
    {{0, -8}, {0, 0}, {0, 4}, {0, 8}},
    {{0, -8}, {0, 0}, {0, 4}, {0, 8}},
    {{0, -12}, {0, -4}, {0, 0}, {0, 4}},
    {{0, -16}, {0, -8}, {0, -4}, {0, 0}},
    {{0, -24}, {0, -16}, {0, -12}, {0, -8}},
};
// The two phases pull apart: the opening value peaks at 50 on b1 and g1 and falls to -70 on d8,
// while the endgame value peaks at 24 on the central squares.
const Pair kingRows[8][4] = {
    {{40, -72}, {50, -48}, {30, -36}, {10, -24}},
    {{30, -48}, {40, -24}, {20, -12}, {0, 0}},
    {{10, -36}, {20, -12}, {0, 0}, {-20, 12}},
    {{0, -24}, {10, 0}, {-10, 12}, {-30, 24}},
    {{-10, -24}, {0, 0}, {-20, 12}, {-40, 24}},
    {{-20, -36}, {-10, -12}, {-30, 0}, {-50, 12}},
    {{-30, -48}, {-20, -24}, {-40, -12}, {-60, 0}},
    {{-40, -72}, {-30, -48}, {-50, -36}, {-70, -24}},
};
// clang-format on

Pair pairOf(int type, int rank, int foldedFile) {
    // The default case takes the king, so a type outside Pawn to King would silently read the
    // king's rows.
    switch (type) {
        case Pawn: return pawnRows[rank][foldedFile];
        case Knight: return knightRows[rank][foldedFile];
        case Bishop: return bishopRows[rank][foldedFile];
        case Rook: return rookRow[foldedFile];
        case Queen: return queenRows[rank][foldedFile];
        default: return kingRows[rank][foldedFile];
    }
}

}  // namespace

// Must run before a board starts summing from passivePst. Running it again writes the same values.
void buildPassivePst() {
    for (int type = Pawn; type <= King; ++type) {
        for (int square = 0; square < 64; ++square) {
            // Files e to h mirror onto d to a: g (6) becomes b (1).
            const int file = fileOf(square), foldedFile = file < 4 ? file : 7 - file;
            const Pair white = pairOf(type, rankOf(square), foldedFile);
            // Black reads the row its piece would have from its own side. A black knight on g8
            // uses rank index 0 and file b, (-40, -30).
            const Pair black = pairOf(type, 7 - rankOf(square), foldedFile);
            passivePst[makePiece(White, type)][square][0] = white.mg;
            passivePst[makePiece(White, type)][square][1] = white.eg;
            // Black's pairs are stored negated, so that knight on g8 holds (40, 30) and a plain
            // sum over the pieces is White's view.
            passivePst[makePiece(Black, type)][square][0] = int16_t(-black.mg);
            passivePst[makePiece(Black, type)][square][1] = int16_t(-black.eg);
        }
    }
}
