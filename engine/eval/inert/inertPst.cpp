// The Inert style's piece-square pairs (A, B), summed incrementally by the board, unfolded from a
// table of files a-d and ranks 1-4.
#include "engine/eval/inert/inertEval.h"


namespace {

// Fills inertPst with the opening (A) and endgame (B) value of each piece on each square, starting
// from a quarter-board table. buildInertPst folds a square onto files a-d and ranks 1-4, reads its
// pair, swaps in another A value for knights on the upper ranks, and stores the pair for White
// and, negated, for Black. inertPst is zero until this has run, so it must come before any sum is
// taken from it.
struct Pair {
    int16_t a, b;
};

// [type - 1][rank 1-4][file a-d], White's side.
// clang-format off
const Pair folded[6][4][4] = {
    {{{-543, 291}, {-181, 97}, {0, 0}, {181, -97}}, {{-543, 291}, {-181, 97}, {0, 0}, {181, -97}},
     {{-543, 291}, {-181, 97}, {0, 0}, {181, -97}}, {{-543, 291}, {-181, 97}, {0, 0}, {181, -97}}},
    {{{-3492, -448}, {-2798, -336}, {-2104, -224}, {-1757, -168}},
     {{-2440, -336}, {-1746, -224}, {-1052, -112}, {-705, -56}},
     {{-1388, -224}, {-694, -112}, {0, 0}, {347, 56}},
     {{-683, -168}, {11, -56}, {705, 56}, {1052, 112}}},
    {{{-882, -294}, {-588, -196}, {-441, -147}, {-294, -98}},
     {{-588, -196}, {-294, -98}, {-147, -49}, {0, 0}},
     {{-441, -147}, {-147, -49}, {0, 0}, {147, 49}},
     {{-294, -98}, {0, 0}, {147, 49}, {294, 98}}},
    {{{-208, 0}, {-104, 0}, {0, 0}, {104, 0}}, {{-208, 0}, {-104, 0}, {0, 0}, {104, 0}},
     {{-208, 0}, {-104, 0}, {0, 0}, {104, 0}}, {{-208, 0}, {-104, 0}, {0, 0}, {104, 0}}},
    {{{-588, -648}, {-392, -432}, {-294, -324}, {-196, -216}},
     {{-392, -432}, {-196, -216}, {-98, -108}, {0, 0}},
     {{-294, -324}, {-98, -108}, {0, 0}, {98, 108}},
     {{-196, -216}, {0, 0}, {98, 108}, {196, 216}}},
    {{{1407, -2406}, {1876, -1604}, {938, -1203}, {0, -802}},
     {{1407, -1604}, {1876, -802}, {938, -401}, {0, 0}},
     {{1407, -1203}, {1876, -401}, {938, 0}, {0, 401}},
     {{1407, -802}, {1876, 0}, {938, 401}, {0, 802}}},
};
// The knight's A value on ranks 5-8 (files a-d), which does not mirror ranks 4-1.
const int16_t knightUpperA[4][4] = {
    {-325, 369, 1063, 1410},
    {-314, 380, 1074, 1421},
    {-1366, -672, 22, 369},
    {-2418, -1724, -1030, -683},
};
// clang-format on

}  // namespace

void buildInertPst() {
    for (int type = Pawn; type <= King; ++type) {
        for (int square = 0; square < 64; ++square) {
            const int file = fileOf(square), rank = rankOf(square);
            // Files e-h fold onto d-a and ranks 5-8 onto 4-1: g6 reads the entry of b3.
            const int foldedFile = file < 4 ? file : 7 - file, foldedRank = rank < 4 ? rank : 7 - rank;
            Pair pair = folded[type - 1][foldedRank][foldedFile];
            // B keeps the folded value: a white knight on b8 gets A -1724 where b1 has -2798, and
            // B -336 on both.
            if (type == Knight && rank >= 4) pair.a = knightUpperA[rank - 4][foldedFile];
            const int white = makePiece(White, type), black = makePiece(Black, type);
            inertPst[white][square][0] = pair.a;
            inertPst[white][square][1] = pair.b;
            // 63 - square flips file as well as rank, which equals a plain rank flip because the
            // file fold makes both wings alike.
            inertPst[black][63 - square][0] = int16_t(-pair.a);
            inertPst[black][63 - square][1] = int16_t(-pair.b);
        }
    }
}
