// Move tokens against the engine's legal moves and against the position alone: SAN spellings,
// disambiguation, pins, check, promotions, castling, en passant, coordinates, and tokens that
// must match nothing.
#include <gtest/gtest.h>

#include <string>

#include "engine/frontend/startUp.h"
#include "engine/position/moveGen.h"
#include "engine/position/readFen.h"
#include "engine/position/tables.h"
#include "tools/bindwell/sanMove.h"

namespace {

// Looks up move tokens in fixed positions and compares the move found with an expected one, both
// as coordinate text. Each case goes through two lookups that must agree: findTokenMove chooses
// from a list made by legalMoves, while findGameMove gets the board alone. The suite runs startUp
// before the first position is read. A lookup without a match gives an empty move, written as
// "none", so refusals and matches share one comparison.
std::string coordinates(Move move) {
    if (!move) return "none";
    // The char casts are needed because adding to a character gives an int, which a braced list of
    // char does not accept without a cast.
    std::string text{char('a' + fileOf(moveFrom(move))), char('1' + rankOf(moveFrom(move))),
                     char('a' + fileOf(moveTo(move))), char('1' + rankOf(moveTo(move)))};
    // The leading blank shifts the letters: a promotion to a knight has code 2 and reads index 1,
    // a queen has code 5 and reads index 4.
    if (movePromotion(move)) text += " nbrq"[movePromotion(move) - 1];
    return text;
}

struct TokenCase {
    const char* fen;
    const char* token;
    const char* expected;  // coordinates, or "none"
};

class SanMove : public testing::TestWithParam<TokenCase> {
protected:
    static void SetUpTestSuite() {
        // Runs once for the suite, before its first case, not once per case.
        startUp(1);
    }
};

TEST_P(SanMove, NamesExactlyTheExpectedLegalMove) {
    // One position is shared by all cases, so readFen has to replace whatever the previous case
    // left in it.
    static Position context;
    readFen(context, GetParam().fen);
    Move legal[MoveListCapacity];
    int count = legalMoves(context.board, legal);
    EXPECT_EQ(coordinates(findTokenMove(context.board, legal, count, GetParam().token)), GetParam().expected)
        << GetParam().token << " in " << GetParam().fen;
    // No move list is passed here, so pins, checks and ambiguity have to be settled from the board
    // itself.
    EXPECT_EQ(coordinates(findGameMove(context.board, GetParam().token)), GetParam().expected)
        << GetParam().token << " in " << GetParam().fen << " (from the position alone)";
}

const char* const start = StartPositionText;
// The knights on f3 and b1 both reach d2, so "Nd2" must match nothing rather than take the first
// one found. A file, a rank or both can decide.
const char* const twoKnights = "4k3/8/8/8/8/5N2/8/1N2K3 w - -";
// Both rooks stand on the a-file, so the file in "Raa3" decides nothing and only a rank does.
const char* const twoRooks = "4k3/8/8/R7/8/8/8/R3K3 w - -";
// The king on e8 blocks the straight promotion, leaving the capture on d8. Without a promotion
// letter the queen is chosen.
const char* const promotion = "3rk3/4P3/8/8/8/8/8/K7 w - -";
const char* const castling = "r3k2r/8/8/8/8/8/8/R3K2R w KQkq -";
const char* const enPassant = "4k3/8/8/3pP3/8/8/8/4K3 w - d6";
// The b2 pawn and the d2 bishop can both take on c3, so the case of the letter decides: "bxc3" is
// the pawn, "Bxc3" the bishop.
const char* const pawnOrBishop = "4k3/8/8/8/8/2p5/1P1B4/4K3 w - -";

// Some rows depend on legality. The c3 knight is pinned by the a5 bishop, so "Ne2" is unambiguous
// and means g1e2. Castling without the right in the FEN finds nothing, even with king and rook at
// home. With the queen on d2 giving check, the king may take it or go to f1, but f2 is still
// attacked along the rank.
INSTANTIATE_TEST_SUITE_P(
    Tokens, SanMove,
    testing::Values(
        TokenCase{start, "e4", "e2e4"}, TokenCase{start, "Nf3", "g1f3"}, TokenCase{start, "Nf3!?", "g1f3"},
        TokenCase{start, "Ng1f3", "g1f3"}, TokenCase{start, "Nf3+-", "g1f3"}, TokenCase{start, "Ng1-f3", "g1f3"}, TokenCase{start, "e2e4", "e2e4"},
        TokenCase{start, "e2-e4", "e2e4"}, TokenCase{start, "Pe4", "e2e4"},
        TokenCase{start, "e5", "none"}, TokenCase{start, "Ke2", "none"}, TokenCase{start, "nf3", "none"},
        TokenCase{start, "Nf9", "none"}, TokenCase{start, "Z0", "none"}, TokenCase{start, "i9", "none"},
        TokenCase{start, "", "none"}, TokenCase{start, "?", "none"},
        TokenCase{"rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3", "Nf6", "g8f6"},
        TokenCase{twoKnights, "Nd2", "none"}, TokenCase{twoKnights, "Nbd2", "b1d2"},
        TokenCase{twoKnights, "Nfd2", "f3d2"}, TokenCase{twoKnights, "N3d2", "f3d2"},
        TokenCase{twoKnights, "N1d2", "b1d2"}, TokenCase{twoKnights, "Nf3d2", "f3d2"},
        TokenCase{twoRooks, "Ra3", "none"}, TokenCase{twoRooks, "R1a3", "a1a3"}, TokenCase{twoRooks, "R5a3", "a5a3"},
        TokenCase{twoRooks, "Raa3", "none"},
        TokenCase{promotion, "exd8=Q+", "e7d8q"}, TokenCase{promotion, "exd8Q", "e7d8q"},
        TokenCase{promotion, "exd8=N", "e7d8n"}, TokenCase{promotion, "exd8", "e7d8q"},
        TokenCase{promotion, "e7d8r", "e7d8r"}, TokenCase{promotion, "exd8(B)", "e7d8b"},
        TokenCase{promotion, "exd8/Q", "e7d8q"}, TokenCase{promotion, "e8=Q", "none"},
        TokenCase{castling, "O-O", "e1g1"}, TokenCase{castling, "0-0", "e1g1"}, TokenCase{castling, "O-O-O", "e1c1"},
        TokenCase{castling, "0-0-0+", "e1c1"}, TokenCase{castling, "e1g1", "e1g1"}, TokenCase{castling, "o-o", "e1g1"},
        TokenCase{"r3k2r/8/8/8/8/8/8/R3K2R b KQkq -", "O-O-O", "e8c8"},
        TokenCase{"4k3/8/8/8/8/8/8/R3K2R w - -", "O-O", "none"},
        TokenCase{enPassant, "exd6", "e5d6"}, TokenCase{enPassant, "ed6", "e5d6"}, TokenCase{enPassant, "e5d6", "e5d6"},
        TokenCase{pawnOrBishop, "bxc3", "b2c3"}, TokenCase{pawnOrBishop, "Bxc3", "d2c3"},
        TokenCase{pawnOrBishop, "b2xc3", "b2c3"},
        TokenCase{"4k3/8/8/b7/8/2N5/8/4K1N1 w - -", "Ne2", "g1e2"},
        TokenCase{"4k3/8/8/8/8/8/3q4/4K3 w - -", "Kxd2", "e1d2"}, TokenCase{"4k3/8/8/8/8/8/3q4/4K3 w - -", "Kf2", "none"},
        TokenCase{"4k3/8/8/8/8/8/3q4/4K3 w - -", "Kf1", "e1f1"}));

}  // namespace
