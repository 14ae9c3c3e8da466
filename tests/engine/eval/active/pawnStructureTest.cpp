// Pawn structure: hand-checked scores and record fields, the root-side terms, and the pawn
// cache with its torn-entry check.
#include "engine/eval/active/pawnStructure.h"

#include <gtest/gtest.h>

#include <cstring>

#include "engine/eval/active/searchStart.h"
#include "tests/engine/eval/active/evalTestSupport.h"

using namespace evalTest;

namespace {

// Worked out term by term from the rules; kings only besides the pawns.
const FenCase pawnScoreCases[] = {  // White's view
    {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -", 0, "symmetric start"},
    {"4k3/3p4/8/4P3/8/8/8/4K3 w - -", 25, "e5 not passed with d7 in its span: pst 18 - (-7)"},
    {"4k3/2p5/8/4P3/8/8/8/4K3 w - -", 64, "e5 passed: 18 + 60 against c7 6 + 8"},
    {"4k3/8/8/8/8/8/P1P1P3/4K3 w - -", -48, "three isolated: pst -1, passers 24, isolated 56, open 15"},
    {"4k3/8/8/8/8/2P5/1PP5/4K3 w - -", 36, "doubled c-pawns pay 5 each; c3 passer halved; duo 2 twice"},
    {"4k3/8/4P3/8/8/4P3/8/4K3 w - -", 85, "e6 passer 120 halved to 60 by e3; e3 passer 16; isolated 24 + 10"},
    {"4k3/8/8/3p1p2/3P4/4P3/8/4K3 w - -", 9, "e3 backward under two attackers pays 20"},
    {"4k3/4p3/4PP2/8/8/8/8/4K3 w - -", 98, "blocked duo e6 16, duo 2 twice, f6 mobile"},
};

TEST(PawnStructure, ScoresMatchHandCheckedPositions) {
    for (const FenCase& row : pawnScoreCases) {
        TermInputs inputs = termInputsOf(row.fen);
        PawnInfo record{};
        EXPECT_EQ(analysePawnStructure(inputs.context->board, record, inputs.material), row.expected)
            << row.fen << " (" << row.why << ")";
    }
}

TEST(PawnStructure, StartPositionRecordIsEmpty) {
    PawnInfo record = termInputsOf(StartPositionText).record;
    EXPECT_EQ(record.openFiles, 0);
    EXPECT_EQ(record.majorityFlags, 0);
    for (int colour : {Black, White}) {
        EXPECT_EQ(record.pawnFiles[colour], 0xFF);
        EXPECT_EQ(record.kingWing[colour], 0);
        EXPECT_EQ(record.queenWing[colour], 0);
        EXPECT_EQ(record.passedFiles[colour], 0);
        EXPECT_EQ(record.candidateFiles[colour], 0);
    }
}

TEST(PawnStructure, PassedAndCandidateFiles) {
    PawnInfo passed = termInputsOf("4k3/2p5/8/4P3/8/8/8/4K3 w - -").record;
    EXPECT_EQ(passed.passedFiles[White], 0x10);
    EXPECT_EQ(passed.passedFiles[Black], 0x04);
    EXPECT_EQ(passed.openFiles, 0xFF & ~0x14);
    // a4 and c4 walk up against b6, which b4 covers from its reach; b4 itself is blocked.
    PawnInfo candidates = termInputsOf("4k3/8/1p6/8/PPP5/8/8/4K3 w - -").record;
    EXPECT_EQ(candidates.candidateFiles[White], 0x05);
    EXPECT_EQ(candidates.candidateFiles[Black], 0);
    EXPECT_EQ(candidates.passedFiles[White] | candidates.passedFiles[Black], 0);
}

struct ShelterCase {
    const char* fen;
    uint8_t kingWing[2];   // black, white
    uint8_t queenWing[2];
};

const ShelterCase shelterCases[] = {
    // g3 pushed: 1 + 1 for the g-file; empty queen wings are three open files, 16.
    {"4k3/5p1p/6p1/8/8/6P1/5P1P/4K3 w - -", {2, 2}, {16, 16}},
    // f3 and g3: 2 + 1, less 1 for the chain on the third rank.
    {"4k3/5ppp/8/8/8/5PP1/7P/4K3 w - -", {0, 2}, {16, 16}},
    // No white g-pawn: half-open for White (3), half of it for Black (1).
    {"4k3/5ppp/8/8/8/8/5P1P/4K3 w - -", {1, 3}, {16, 16}},
    // Black's d5 and f5 against White's e2 with White at the root: 16 + 7 for White's king wing.
    {"4k3/8/8/3p1p2/8/8/4P3/4K3 w - -", {16, 23}, {16, 16}},
    {"4k3/8/8/3p1p2/8/8/4P3/4K3 b - -", {16, 16}, {16, 16}},
};

TEST(PawnStructure, ShelterBytesOfBothWings) {
    for (const ShelterCase& row : shelterCases) {
        PawnInfo record = termInputsOf(row.fen).record;
        EXPECT_EQ(record.kingWing[Black], row.kingWing[Black]) << row.fen;
        EXPECT_EQ(record.kingWing[White], row.kingWing[White]) << row.fen;
        EXPECT_EQ(record.queenWing[Black], row.queenWing[Black]) << row.fen;
        EXPECT_EQ(record.queenWing[White], row.queenWing[White]) << row.fen;
    }
}

TEST(PawnStructure, OutsidePasserSetsTheMajorityFlagAndTerm) {
    TermInputs inputs = termInputsOf("4k3/8/8/3pp3/3PP3/8/P7/4K3 w - -");
    EXPECT_EQ(inputs.record.majorityFlags, WhiteOutside);
    EXPECT_EQ(majorityTerm(inputs.record, inputs.material), 96);  // Black without pieces
    PawnInfo flags{};
    flags.majorityFlags = BlackOutsideTwice | WhiteGapSmaller;
    MaterialInfo material{};
    material.pieceMaterial[White] = 20;
    EXPECT_EQ(majorityTerm(flags, material), -2 * 12 - 3 * 12);
}

TEST(PawnStructure, LockedPawnsCostTheRootSideAgainstAHumanOnly) {
    const char* whiteToMove = "4k3/6pp/8/pppp4/PPPP4/8/6PP/4K3 w - -";
    const char* blackToMove = "4k3/6pp/8/pppp4/PPPP4/8/6PP/4K3 b - -";
    auto scoreOf = [](const char* fen, bool computer) {
        TermInputs inputs = termInputsOf(fen, computer);
        PawnInfo record{};
        return analysePawnStructure(inputs.context->board, record, inputs.material);
    };
    EXPECT_EQ(scoreOf(whiteToMove, false) - scoreOf(whiteToMove, true), -40);  // four locked pairs
    EXPECT_EQ(scoreOf(blackToMove, false) - scoreOf(blackToMove, true), 40);
}

class PawnCache : public ::testing::Test {
protected:
    void SetUp() override { clearPawnCache(); }
    static PawnCacheEntry& entryOf(const Position& context) {
        return pawnCache[context.board.pawnKey & (PawnCacheEntries - 1)];
    }
};

TEST_F(PawnCache, HitReturnsTheStoredRecordUntilCleared) {
    const char* fen = "4k3/6pp/8/pppp4/PPPP4/8/6PP/4K3 w - -";
    TermInputs human = termInputsOf(fen, false);
    PawnInfo first{};
    int stored = pawnStructure(human.context->board, first, human.material);
    // The opponent is now a computer, but the entry still holds the locked-pawn penalty.
    TermInputs computer = termInputsOf(fen, true);
    PawnInfo second{};
    EXPECT_EQ(pawnStructure(computer.context->board, second, computer.material), stored);
    EXPECT_EQ(std::memcmp(&first, &second, sizeof first), 0);
    clearPawnCache();
    EXPECT_EQ(pawnStructure(computer.context->board, second, computer.material), stored + 40);
}

TEST_F(PawnCache, TornEntryIsRecomputedNotUsed) {
    const char* fen = "4k3/8/8/3p1p2/3P4/4P3/8/4K3 w - -";
    TermInputs inputs = termInputsOf(fen);
    PawnInfo fresh{};
    int freshScore = analysePawnStructure(inputs.context->board, fresh, inputs.material);
    ASSERT_EQ(freshScore, 9);
    for (int word = 1; word < 5; ++word) {
        PawnInfo record{};
        pawnStructure(inputs.context->board, record, inputs.material);
        // Another writer's data word lands between the reads: key words stay, data differs.
        std::atomic<uint32_t>& torn = entryOf(*inputs.context).words[word];
        torn.store(torn.load() ^ 0x00010000u);
        PawnInfo reread{};
        EXPECT_EQ(pawnStructure(inputs.context->board, reread, inputs.material), freshScore) << "word " << word;
        EXPECT_EQ(std::memcmp(&reread.pawnFiles, &fresh.pawnFiles, 12), 0) << "word " << word;
    }
}

}  // namespace
