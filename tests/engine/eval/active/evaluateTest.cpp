// The Active evaluation frame: colour symmetry over move trees, the evaluation cache, the
// low-material, pawnless, opposite-bishop and fifty-move rules.
#include "engine/eval/evaluate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <vector>

#include "engine/eval/evalCache.h"
#include "engine/eval/active/lowMaterial.h"
#include "engine/eval/active/material.h"
#include "engine/eval/active/pawnStructure.h"
#include "engine/frontend/setPosition.h"
#include "engine/search/searchContext.h"
#include "tests/engine/eval/active/evalTestSupport.h"

using namespace evalTest;

namespace {

// Every term with its name, for reporting which one breaks the symmetry.
std::vector<std::pair<const char*, int>> termList(const EvalTerms& terms) {
    return {{"material", terms.material},       {"trade", terms.trade},
            {"pawnless", terms.pawnless},       {"pawnStructure", terms.pawnStructure},
            {"passers", terms.passers},         {"race", terms.race},
            {"majority", terms.majority},       {"kingCutOff", terms.kingCutOff},
            {"spreadPassers", terms.spreadPassers}, {"trappedBishops", terms.trappedBishops},
            {"development", terms.developmentBlack + terms.developmentWhite},
            {"shelter", terms.shelter},         {"endgameKings", terms.endgameKings},
            {"backRank", terms.backRank},       {"pieces", terms.pieces},
            {"kingAttack", terms.kingAttack}};
}

std::vector<std::string> perftFens() {
    std::vector<std::string> fens;
    std::ifstream file(QUILLON_DATA_DIR "/perft.epd");
    std::string line;
    while (std::getline(file, line)) {
        std::string fen = line.substr(0, line.find(';'));
        if (fen.find_first_not_of(' ') != std::string::npos) fens.push_back(fen);
    }
    return fens;
}

bool termsAgreeExcept(const EvalTerms& original, const EvalTerms& mirror,
                      std::initializer_list<std::string> allowed = {}) {
    auto a = termList(original);
    auto b = termList(mirror);
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].second != -b[i].second && std::find(allowed.begin(), allowed.end(), a[i].first) == allowed.end())
            return false;
    return true;
}

// The pawn record of a position as a search from it sees it.
PawnInfo pawnRecordOf(const Position& context) {
    startSearchFrom(context);
    MaterialInfo material = readMaterial(context.board.materialSig);
    material.allPawns = piecesOf(context.board, Pawn, White) | piecesOf(context.board, Pawn, Black);
    PawnInfo record{};
    analysePawnStructure(context.board, record, material);
    return record;
}

// Do the wing bytes of the two positions differ, colours exchanged?
bool wingBytesDiffer(const Position& original, const Position& mirror) {
    PawnInfo a = pawnRecordOf(original);
    PawnInfo b = pawnRecordOf(mirror);
    return a.kingWing[White] != b.kingWing[Black] || a.kingWing[Black] != b.kingWing[White] ||
           a.queenWing[White] != b.queenWing[Black] || a.queenWing[Black] != b.queenWing[White];
}

// A wing whose third file (c or f) holds pawns of one colour only: there the two colours'
// shelter counts are taken one after the other, White's first, so the order shows.
bool hasOneSidedThirdShelterFile(const Board& board) {
    for (int file : {2, 5}) {
        bool white = piecesOf(board, Pawn, White) & fileMask[file];
        bool black = piecesOf(board, Pawn, Black) & fileMask[file];
        if (white != black) return true;
    }
    return false;
}

bool hasOnlyRookPawns(const Board& board, int colour) {
    Bitboard pawns = piecesOf(board, Pawn, colour);
    return pawns && !(pawns & ~(fileMask[0] | fileMask[7]));
}

// The rules that are not colour-symmetric by design, each recognised narrowly:
// - arithmetic right shifts (pawnless quartering, opposite bishops) round toward minus
//   infinity, so a lead of either colour can differ by one;
// - the race gives Black's win with the move already taken off Black's count (10 more);
// - the corner rule for rook pawns counts the tempo for the attacker with White and for the
//   defender with Black;
// - the shelter count of the third wing file looks at White's pawns before Black's.
const char* knownAsymmetry(const Position& context, const Position& flipped, const EvalTerms& original,
                           const EvalTerms& mirror) {
    const Board& board = context.board;
    int difference = original.final - mirror.final;
    bool shifted = original.canWinCut != 0 || mirror.canWinCut != 0 || original.oppositeBishops != 0 ||
                   mirror.oppositeBishops != 0;
    if (termsAgreeExcept(original, mirror) && (difference == 1 || difference == -1) && shifted)
        return "shift rounding";
    if (termsAgreeExcept(original, mirror, {"race"}) && (original.race + mirror.race == 10 || original.race + mirror.race == -10))
        return "race tempo";
    int mirroredCanWin = ((mirror.canWin & 1) << 1) | (mirror.canWin >> 1);
    if (original.canWin != mirroredCanWin && (hasOnlyRookPawns(board, White) || hasOnlyRookPawns(board, Black)))
        return "rook-pawn tempo";
    // The shelter index also feeds the queen's bonus against a weaker king and the king attack.
    if (termsAgreeExcept(original, mirror, {"shelter", "pieces", "kingAttack"}) &&
        hasOneSidedThirdShelterFile(board) && wingBytesDiffer(context, flipped))
        return "shelter order";
    return nullptr;
}

// Checks one position against its colour-flipped twin; answers a description of the
// difference, or "" when both sides see the same score or the difference is a known one.
std::string flipDifference(Position& context, std::map<std::string, int>& known) {
    static Position flipped;
    EvalTerms original = termsOf(context);
    std::string flippedFen = flippedFenOf(context.board);
    readFen(flipped, flippedFen.c_str());
    EvalTerms mirror = termsOf(flipped);
    if (original.final == mirror.final && original.exit == mirror.exit) return "";
    if (const char* reason = knownAsymmetry(context, flipped, original, mirror)) {
        ++known[reason];
        return "";
    }
    std::ostringstream text;
    text << fenOf(context.board) << ": " << original.final << " against " << mirror.final;
    auto a = termList(original);
    auto b = termList(mirror);
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].second != -b[i].second) text << " " << a[i].first << " " << a[i].second << "/" << -b[i].second;
    return text.str();
}

TEST(ActiveEvaluate, ColourFlippedPositionsScoreTheSameForTheSideToMove) {
    buildAllTables();
    static Position tree;
    std::vector<std::string> differences;
    std::map<std::string, int> known;
    int nodes = 0;
    auto visit = [&](Position& context) {
        ++nodes;
        std::string difference = flipDifference(context, known);
        if (!difference.empty()) differences.push_back(difference);
    };
    for (const std::string& fen : perftFens()) {
        readFen(tree, fen.c_str());
        positionTest::forEachNode(tree, 2, visit);
    }
    for (const auto& position : positionTest::treePositions) {
        readFen(tree, position.fen);
        positionTest::forEachNode(tree, 3, visit);
    }
    EXPECT_GT(nodes, 100000);
    for (size_t i = 0; i < differences.size() && i < 3000; ++i) ADD_FAILURE() << differences[i];
    EXPECT_EQ(differences.size(), 0u) << "of " << nodes << " positions";
    for (const auto& [reason, count] : known) std::printf("known asymmetry: %s in %d positions\n", reason.c_str(), count);
}

class EvaluationCache : public ::testing::Test {
protected:
    void SetUp() override {
        buildAllTables();
        clearEvalCaches();
    }
    // A middlegame position with pawns: the full path, which stores its score.
    static constexpr const char* fen = "r1bqk2r/pp2bppp/2n1pn2/3p4/3P4/2NBPN2/PP3PPP/R2QK2R b KQkq -";
};

TEST_F(EvaluationCache, HitReturnsTheStoredScoreUntilCleared) {
    Position& context = setUpFen(fen);
    int computed = termsOf(context).final;
    EXPECT_EQ(evaluate(context.board), computed);
    EXPECT_EQ(evaluate(context.board), computed);
    storeEvalCache(context.board.key, context.board.materialSig, 1234);
    EXPECT_EQ(evaluate(context.board), 1234);
    clearEvalCaches();
    EXPECT_EQ(evaluate(context.board), computed);
}

TEST_F(EvaluationCache, EmptyOrTornEntriesAreRecomputed) {
    Position& context = setUpFen(fen);
    int computed = termsOf(context).final;
    storeEvalCache(context.board.key, context.board.materialSig, EmptyCachedScore);
    EXPECT_EQ(evaluate(context.board), computed);
    // Another writer's score lands between the reads: the check word no longer matches.
    EvalCacheEntry& entry = evalCache[context.board.key & (EvalCacheEntries - 1)];
    storeEvalCache(context.board.key, context.board.materialSig, 1234);
    entry.dataWord.store(entry.dataWord.load() ^ (uint32_t(77) << 16));
    EXPECT_EQ(evaluate(context.board), computed);
    // A different material signature under the same key misses as well.
    storeEvalCache(context.board.key, context.board.materialSig + 1, 1234);
    EXPECT_EQ(evaluate(context.board), computed);
}

TEST_F(EvaluationCache, PositionSetUpClearsIt) {
    setPosition(fen);
    SearchContext& context = gameContext();
    startSearchFrom(context);
    int computed = evaluate(context.board);
    storeEvalCache(context.board.key, context.board.materialSig, 1234);
    ASSERT_EQ(evaluate(context.board), 1234);
    setPosition(fen);
    EXPECT_EQ(evaluate(context.board), computed);
}

TEST_F(EvaluationCache, FiftyMoveScalingIsAppliedOnEveryHitAndNeverStored) {
    Position& context = setUpFen(fen);
    startSearchFrom(context);
    int unscaled = evaluate(context.board);
    ASSERT_NE(unscaled, 0);
    const int scaling[][2] = {{49, 50}, {50, 50}, {75, 25}, {99, 1}, {100, 0}, {140, 0}};
    for (const auto& [clock, percentOfFifty] : scaling) {
        context.board.state.halfmoveClock = int16_t(clock);
        EXPECT_EQ(evaluate(context.board), percentOfFifty * unscaled / 50) << clock;  // hit
        clearEvalCaches();
        EXPECT_EQ(evaluate(context.board), percentOfFifty * unscaled / 50) << clock;  // miss
    }
    context.board.state.halfmoveClock = 0;
    EXPECT_EQ(evaluate(context.board), unscaled);
}

TEST(EvaluateFrame, FiftyMoveScalingLeavesThePawnlessPathAlone) {
    Position& context = setUpFen("4k3/8/8/8/8/8/8/R3K3 w - -");
    startSearchFrom(context);
    int score = evaluate(context.board);
    context.board.state.halfmoveClock = 75;
    EXPECT_EQ(evaluate(context.board), score);
}

struct OppositeBishopCase {
    const char* fen;
    int (*scaled)(int sum, int lead);
};

const OppositeBishopCase oppositeBishopCases[] = {
    {"3bk2r/8/8/8/8/8/PPP5/R3KB2 w - -", [](int sum, int lead) { return lead + ((sum - lead) >> 1); }},
    {"2b1k3/8/8/8/8/8/PPP5/2B1K3 w - -", [](int sum, int) { return sum >> 1; }},
    {"2b1k3/p7/8/8/8/8/PP6/2B1K3 b - -", [](int sum, int) { return sum >> 2; }},
    {"3bk3/p7/8/8/8/8/PP6/2B1K3 w - -", [](int sum, int) { return sum; }},  // same colour
};

TEST(EvaluateFrame, OppositeColouredBishopsScaleTheSum) {
    for (const OppositeBishopCase& row : oppositeBishopCases) {
        EvalTerms terms = termsOf(row.fen);
        int sum = terms.whiteView - terms.oppositeBishops - terms.canWinCut;
        EXPECT_EQ(sum + terms.oppositeBishops, row.scaled(sum, terms.material)) << row.fen;
    }
}

TEST(EvaluateFrame, ASideThatCannotWinGetsNoPositiveScore) {
    EvalTerms terms = termsOf("4k3/pp6/8/8/8/8/8/1N2K3 w - -");
    EXPECT_EQ(terms.canWin, BlackCanWin);
    EXPECT_LT(terms.canWinCut, 0);
    EXPECT_EQ(terms.whiteView, 0);
    EXPECT_EQ(terms.final, 0);
}

TEST(EvaluateFrame, ScoreIsFromTheSideToMovesView) {
    EvalTerms white = termsOf("4k3/pppp4/8/8/8/8/PPPPP3/4K3 w - -");
    EvalTerms black = termsOf("4k3/pppp4/8/8/8/8/PPPPP3/4K3 b - -");
    EXPECT_GT(white.final, 0);
    EXPECT_LT(black.final, 0);
    EXPECT_EQ(white.final, white.whiteView);
    EXPECT_EQ(black.final, -black.whiteView);
}

// Set-up accepts positions no game reaches; the evaluation must stay inside its tables there.
TEST(EvaluateFrame, PositionsOnlySetUpCanReachStayFinite) {
    const char* odd[] = {
        "PPPPPPPP/PPPPPPPP/8/8/8/8/pppppppp/pppppppk w - -",  // pawns on the last ranks
        "k7/P7/P7/P7/P7/P7/P7/P6K w - -",                      // eight pawns on one file
        "k7/pppppppp/pppppppp/8/8/PPPPPPPP/PPPPPPPP/K7 b - -", // sixteen pawns a side
        "QQQQk3/QQQQ4/8/8/8/8/8/4K3 w - -",                    // counts beyond their fields
        "4k3/8/8/8/8/8/8/8 w - -",                             // no white king
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 200 1",
    };
    for (const char* fen : odd) {
        Position& context = setUpFen(fen);
        startSearchFrom(context);
        clearEvalCaches();
        int first = evaluate(context.board);
        EXPECT_EQ(evaluate(context.board), first) << fen;
        EXPECT_EQ(termsOf(context).final, first) << fen;
        EXPECT_LT(first < 0 ? -first : first, 32000) << fen;
    }
}

}  // namespace
