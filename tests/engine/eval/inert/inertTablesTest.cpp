// The Inert evaluation's tables: the material term of the combinations the evaluation is known
// by, the generated piece-mix, exception and shelter data, and the shelter tables built from them.
#include <gtest/gtest.h>

#include <set>

#include "engine/eval/inert/inertEval.h"
#include "engine/eval/inert/inertTableData.h"
#include "tests/engine/eval/styleTestSupport.h"

namespace {

// The material term of a position: table value plus materialDiff x 3399, 1/32 centipawn.
int materialTermOf(const char* fen) {
    // The returned score is ignored and only the material field is read. Some callers pass
    // positions with a bare king, so the field has to be filled on the mate path as well as on the
    // full evaluation.
    InertTerms terms;
    inertEvaluate(styleTest::boardOf(fen), &terms);
    return terms.material;
}

// Expected values written as a difference keep the two parts apart. Rook against knight is 5 - 3 =
// 2 pawns for Black, so 2 x 3399 = 6798 is taken from the table's 5856; two knights against a pawn
// is 6 - 1 = 5, or 16995. In the even rows the table value cancels the material part exactly.
TEST(InertTables, MaterialTermsOfKnownCombinations) {
    struct Case {
        const char* fen;
        int expected;
        const char* why;
    } cases[] = {
        {"4k3/8/8/8/8/8/8/4K3 w - -", 0, "bare kings: piece mix 123 - 123"},
        {"4k3/8/8/8/8/8/4P3/4K3 w - -", 5399, "one pawn up, no pieces: 2000 + 3399"},
        {"4k3/8/8/8/8/8/8/2B1K3 w - -", 0, "a lone bishop"},
        {"4k3/8/8/8/8/8/8/1N2K3 w - -", 0, "a lone knight"},
        {"4k3/8/8/8/8/8/8/R2bK3 w - -", 874, "rook against bishop, no pawns: 27 centipawns"},
        {"4k3/8/8/8/8/8/8/r2BK3 w - -", -874, "the same for Black"},
        {"4k3/8/8/8/8/8/8/r2NK3 w - -", 5856 - 6798, "black rook against white knight"},
        {"2n1kn2/8/8/8/8/8/8/2B1KB2 w - -", 41 + 600, "two bishops against two knights: 328 / 8 + pair"},
        {"4kbn1/8/8/8/8/8/8/4KN2 w - -", 8956 - 10197, "black bishop and knight against a knight"},
        {"4k1nn/8/8/8/8/8/4P3/4K3 w - -", 16016 - 16995, "two knights against a pawn"},
        {"4k3/8/8/8/8/8/8/2B1K1n1 w - -", 0, "bishop against knight: even"},
        {"4k1nn/8/8/8/8/8/8/3RK3 w - -", 0, "two knights against a rook: even"},
    };
    for (const auto& c : cases) EXPECT_EQ(materialTermOf(c.fen), c.expected) << c.fen << ": " << c.why;
}

// The piece-mix index has room for one queen a side, so the second and third queen change only
// materialDiff, by 10 pawns each: 20 x 3399 in all.
TEST(InertTables, ExtraQueensCountThroughMaterialDiffOnTopOfTheOneQueenEntry) {
    const int oneQueen = materialTermOf("4k3/8/8/8/8/8/8/Q3K3 w - -");
    EXPECT_EQ(materialTermOf("4k3/8/8/8/8/8/8/QQQ1K3 w - -"), oneQueen + 20 * 3399);
    EXPECT_EQ(materialTermOf("qqq1k3/8/8/8/8/8/8/4K3 w - -"), -oneQueen - 20 * 3399);
}

TEST(InertTables, KnownPieceMixValues) {
    // The arguments come white first, but each pair in MaterialCounts is black first. Mixing up
    // the two would read the colour-exchanged entry.
    auto mix = [](int wq, int bq, int wr, int br, int wb, int bb, int wn, int bn) {
        return pieceMix[pieceMixIndex({{bq, wq}, {br, wr}, {bb, wb}, {bn, wn}, {0, 0}})];
    };
    EXPECT_EQ(mix(0, 0, 0, 0, 0, 0, 0, 0), 123);
    EXPECT_EQ(mix(1, 1, 2, 2, 2, 2, 2, 2), 123);
    EXPECT_EQ(mix(1, 0, 0, 0, 0, 0, 0, 0), -1359);
    EXPECT_EQ(mix(0, 0, 1, 0, 0, 0, 0, 0), 171);
    EXPECT_EQ(mix(0, 0, 0, 0, 1, 0, 0, 0), -146);
    EXPECT_EQ(mix(0, 0, 0, 0, 0, 0, 1, 0), -757);
    EXPECT_EQ(mix(0, 0, 0, 0, 2, 0, 0, 0), 1237);
    EXPECT_EQ(mix(0, 0, 1, 0, 0, 1, 0, 0), 294);
    EXPECT_EQ(mix(1, 0, 0, 2, 0, 0, 0, 0), 200);
    // Colour-exchanged combinations mirror around 123, so flipped positions score the negation.
    for (int k = 0; k < PieceMixSize; ++k) {
        // This undoes the index digit by digit, black knights lowest: k = 1 is one black knight
        // and k = 3 one white knight. The white knight's value is -757, so the black knight's must
        // be 246 + 757 = 1003.
        int rest = k;
        const int bn = rest % 3; rest /= 3;
        const int wn = rest % 3; rest /= 3;
        const int bb = rest % 3; rest /= 3;
        const int wb = rest % 3; rest /= 3;
        const int br = rest % 3; rest /= 3;
        const int wr = rest % 3; rest /= 3;
        const MaterialCounts c{{rest % 2, rest / 2}, {br, wr}, {bb, wb}, {bn, wn}, {0, 0}};
        // Checking the index first makes sure that the digits were taken in the right order, since
        // the mirror check below relies on the decoded counts.
        ASSERT_EQ(pieceMixIndex(c), k);
        ASSERT_EQ(pieceMix[pieceMixIndex(colourSwapped(c))], 246 - pieceMix[k]) << k;
    }
}

TEST(InertTables, ExceptionListIsSortedGroupedAndOneSided) {
    std::set<uint32_t> keys;
    for (int i = 0; i < MaterialExceptionCount; ++i) {
        const uint32_t word = materialExceptions[i];
        // Values are stored as positive numbers only, so a word carries no sign for the side that
        // is worse off.
        EXPECT_GT(exceptionValue(word), 0);
        if (i) {
            // Words are ordered by their low six bits, the queen and rook counts. Equal neighbours
            // are allowed, as combinations may differ only in minor pieces or pawns.
            EXPECT_LE(materialExceptions[i - 1] & 63, word & 63) << i;
        }
        const int group = exceptionGroup(word);
        // Both bounds of a group are inclusive: entry 0 is its first index and entry 1 its last.
        EXPECT_GE(i, materialExceptionGroups[group][0]);
        EXPECT_LE(i, materialExceptionGroups[group][1]);
        keys.insert(word & ExceptionKeyMask);
    }
    // The set drops repeated keys, so equal sizes prove that no combination is listed twice, even
    // with different values.
    EXPECT_EQ(int(keys.size()), MaterialExceptionCount);
    // No combination is listed with its colours exchanged as well.
    for (uint32_t key : keys) {
        // White's count sits in the lower bits of each pair and black's above it: one bit each for
        // queens, two for rooks, bishops and knights, three for pawns. Encoding the counts again
        // must give back the key, which proves this layout before the swap is tested.
        MaterialCounts c{{int(key >> 1 & 1), int(key & 1)}, {int(key >> 4 & 3), int(key >> 2 & 3)},
                         {int(key >> 8 & 3), int(key >> 6 & 3)}, {int(key >> 12 & 3), int(key >> 10 & 3)},
                         {int(key >> 17 & 7), int(key >> 14 & 7)}};
        ASSERT_EQ(exceptionWord(c, 0), key);
        const uint32_t swapped = exceptionWord(colourSwapped(c), 0);
        // A combination with equal counts on both sides is its own exchange and would always be
        // found, so it is left out.
        if (swapped != key) {
            EXPECT_EQ(keys.count(swapped), 0u) << std::hex << key;
        }
    }
}

TEST(InertTables, ShelterResultsTheEvaluationIsKnownBy) {
    positionTest::buildAllTables();
    EXPECT_EQ(shelterOwn[0], 4484);
    EXPECT_EQ(shelterStorm[0], 0);
    EXPECT_EQ(shelterOwn[07], 794);
    // A pattern holds three files per rank, one octal digit each, with the nearest rank lowest.
    // From 07, moving the left pawn up clears bit 0 and sets bit 3, giving 0x0E; the middle pawn
    // gives 0x15 and the right one 0x23.
    for (int advanced : {0x0E, 0x15, 0x23}) {  // left, middle or right pawn one square further
        EXPECT_GE(shelterOwn[advanced], 214);
        EXPECT_LE(shelterOwn[advanced], 428);
        EXPECT_EQ(shelterStorm[advanced], 2334);
    }
    EXPECT_EQ(shelterOwn[02], 2242);
    // The same three pawns are shifted up one rank at a time. On the second rank they make 3 x
    // 2334 = 7002, three times the value of the single pawn above.
    EXPECT_EQ(shelterStorm[07 << 3], 7002);
    EXPECT_EQ(shelterStorm[07 << 6], 1959);
    EXPECT_EQ(shelterStorm[07 << 9], 930);
    // Every pattern matches some row.
    for (int pattern = 0; pattern < 4096; ++pattern) {
        bool matched = false;
        // A row looks only at the bits in its mask. The inner parentheses are needed because ==
        // binds tighter than &.
        for (const ShelterPattern& row : shelterPatterns) matched |= (pattern & row.mask) == row.required;
        ASSERT_TRUE(matched) << pattern;
    }
}

}  // namespace
