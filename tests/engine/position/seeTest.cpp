// Static exchange evaluation: one table of exchanges with their expected results.
#include <gtest/gtest.h>

#include "engine/position/attacks.h"
#include "tests/engine/position/positionTestSupport.h"

using namespace positionTest;

namespace {

// The move is given as squares and flags instead of text, so a row can state a capture, en passant
// or promotion directly.
struct SeeCase {
    const char* what;
    const char* fen;
    // Squares count from a1 = 0 along the ranks, so e4 is 3 * 8 + 4 = 28.
    int from, to, flags;
    // Net gain for the side making the move; a negative number is a losing exchange.
    int expected;
};

constexpr int A1 = 0, D1 = 3, E2 = 12, D2 = 11, E3 = 20, E4 = 28, E5 = 36, D5 = 35, D6 = 43, E7 = 52, E8 = 60,
              B8 = 57, A7 = 48;

// The results fit pawn 100, knight 320, rook 500, queen 1000 and king 10000. The queen taking the
// rook wins 500, loses 1000 to the pawn and regains 100 through the second rook: -400. Promoting
// adds 1000 - 100 = 900, so a7 takes b8 yields 320 + 900 = 1220.
const SeeCase seeCases[] = {
    {"pawn takes an undefended knight", "4k3/8/8/3n4/4P3/8/8/4K3 w - - 0 1", E4, D5, 0, 320},
    {"knight takes a pawn defended by a pawn", "4k3/8/2p5/3p4/8/4N3/8/4K3 w - - 0 1", E3, D5, 0, -220},
    {"rook takes an undefended pawn", "4k3/8/8/3p4/8/8/8/3RK3 w - - 0 1", D1, D5, 0, 100},
    {"queen takes a pawn-defended rook, second rook recaptures, then it stops",
     "4k3/8/2p5/3r3R/8/8/8/3QK3 w - - 0 1", D1, D5, 0, -400},
    {"doubled rooks: the rear rook joins by x-ray", "4r1k1/4r3/8/8/8/8/4R3/4R1K1 w - - 0 1", E2, E7, 0, 500},
    {"without the rear rook the exchange is even", "4r1k1/4r3/8/8/8/8/4R3/6K1 w - - 0 1", E2, E7, 0, 0},
    {"en passant counts a pawn on an empty square", "4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1", E5, D6, EnPassantFlag, 100},
    {"promotion push gains the queen, the rook takes it", "r5k1/4P3/8/8/8/8/8/4K3 w - - 0 1", E7, E8, PromoteQueen,
     -100},
    {"capture-promotion of an undefended knight", "1n2k3/P7/8/8/8/8/8/4K3 w - - 0 1", A7, B8, PromoteQueen, 1220},
    {"a pawn recapturing on the last rank counts as promoting", "4k3/8/8/8/8/8/4p3/R2n2K1 w - - 0 1", A1, D1, 0,
     -1080},
    {"a bishop behind the queen joins on the diagonal", "7k/8/2p5/3n4/4Q3/5B2/8/4K3 w - - 0 1", E4, D5, 0, -580},
    {"capturing a defended pawn with the king only when it stays safe", "4k3/8/8/8/8/8/3p4/4K3 w - - 0 1", 4, D2, 0,
     100},
    {"the king never takes into a defended square", "4k3/8/8/8/8/4p3/3p4/4K3 w - - 0 1", 4, D2, 0, -9900},
};

TEST(See, ExchangeTable) {
    // EXPECT lets later rows run after a failure, and the row's text tells which one failed.
    for (const SeeCase& item : seeCases)
        EXPECT_EQ(see(setUpBoard(item.fen), makeMoveWord(item.from, item.to, item.flags)), item.expected) << item.what;
}

}  // namespace
