// Pagewick's book: opening and its failures, the tree walk, and its own choice rule.
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <thread>

#include "proxy/proxyBook.h"
#include "proxyTestSupport.h"

namespace {

using proxyTest::bookBytes;
using proxyTest::fieldOf;
using proxyTest::record;

// Tests the book code inside the test process, without running Pagewick. OpenedBook writes the
// given bytes to a scratch directory, opens them and keeps the result code for the test to judge;
// it closes the book before it removes the directory. The tests then pass proxyBookMove a game as
// move words with the number of moves played, and expect a move word, or 0 for no answer.
struct OpenedBook {
    ProxyBook book{};
    int result = 0;
    std::filesystem::path directory = proxyTest::testDirectory();
    explicit OpenedBook(const std::vector<unsigned char>& bytes) {
        std::filesystem::path path = directory / "Quillon.dat";
        proxyTest::writeFile(path, bytes);
        result = openProxyBook(&book, path.c_str());
    }
    ~OpenedBook() {
        closeProxyBook(&book);
        std::error_code ignored;
        std::filesystem::remove_all(directory, ignored);
    }
};

TEST(ProxyBook, ChoiceShares) {
    // The counts fit a rule where a candidate wins once r is at most the running sum of weights.
    // For 50, 30, 20 the sums are 50, 80, 100: r 0 to 50 gives 51 wins, 51 to 80 gives 30, 81 to
    // 99 gives 19.
    const struct {
        std::vector<uint32_t> weights;
        std::vector<int> wins;  // of every r below the weights' sum
    } cases[] = {
        {{1, 1}, {2, 0}},
        {{50, 30, 20}, {51, 30, 19}},
        {{7}, {7}},
        {{3, 0, 5}, {4, 0, 4}},
    };
    for (const auto& c : cases) {
        uint32_t total = 0;
        for (uint32_t weight : c.weights) total += weight;
        std::vector<int> wins(c.weights.size(), 0);
        for (uint32_t r = 0; r < total; ++r) wins[size_t(chooseCandidate(c.weights.data(), int(c.weights.size()), r))]++;
        EXPECT_EQ(wins, c.wins);
    }
}

TEST(ProxyBook, OpeningFailuresGiveTheirCodes) {
    EXPECT_EQ(OpenedBook(bookBytes(1, {record("e2e4", 5)})).result, -1);
    EXPECT_EQ(OpenedBook(bookBytes(1, {record("e2e4", 5)}, 12)).result, 1);
    EXPECT_EQ(OpenedBook(std::vector<unsigned char>{11, 1, 0}).result, 1);  // shorter than a header
    // Left uninitialised, so the null file checked below must have been set by the failed opening
    // itself.
    ProxyBook book;
    std::filesystem::path directory = proxyTest::testDirectory();
    EXPECT_EQ(openProxyBook(&book, (directory / "Quillon.dat").c_str()), 0);
    std::filesystem::remove_all(directory);
    EXPECT_EQ(book.file, nullptr);
    EXPECT_EQ(proxyBookMove(&book, nullptr, 0), 0);
}

TEST(ProxyBook, WalksTheGameAndStoresTheChoice) {
    // root: d2d4 (leaf), e2e4 -> [c7c5 0, e7e5 avoided, d7d6 4]
    OpenedBook opened(bookBytes(2, {record("d2d4", 9), record("e2e4", 5, 3, 3), record("c7c5", 0),
                                    record("e7e5", 200000, 0, 0, true), record("d7d6", 4)}));
    ASSERT_EQ(opened.result, -1);
    uint16_t game[4] = {fieldOf("e2e4")};
    // The choice is random, so it is repeated: with weight 0 and the avoided move ruled out, d7d6
    // must come every time.
    for (int i = 0; i < 50; ++i) {
        EXPECT_EQ(proxyBookMove(&opened.book, game, 1), fieldOf("d7d6"));
        EXPECT_EQ(game[1], fieldOf("d7d6"));
    }
    game[0] = fieldOf("d2d4");
    EXPECT_EQ(proxyBookMove(&opened.book, game, 1), 0);  // a leaf
    game[0] = fieldOf("g1f3");
    EXPECT_EQ(proxyBookMove(&opened.book, game, 1), 0);  // not in the book
    // The first move reseeds from the clock: calls a millisecond apart get unrelated seeds,
    // where calls in a tight loop get neighbouring ones and so a skewed share.
    std::map<uint16_t, int> first;
    for (int i = 0; i < 200; ++i) {
        first[proxyBookMove(&opened.book, game, 0)]++;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(first.size(), 2u);
    // By the shares tested above, weights 9 and 5 give d2d4 10 of 14 draws, about 143 of 200 calls
    // against 57.
    EXPECT_GT(first[fieldOf("d2d4")], first[fieldOf("e2e4")]);
}

TEST(ProxyBook, NodeWithoutCandidatesStillAnswers) {
    for (bool avoid : {false, true}) {
        // Either both replies have weight 0 or both are avoided, so the usual choice has no
        // candidate; each must still turn up.
        uint32_t weight = avoid ? 10 : 0;
        OpenedBook opened(bookBytes(1, {record("e2e4", 5, 2, 2), record("c7c5", weight, 0, 0, avoid),
                                        record("e7e5", weight, 0, 0, avoid)}));
        uint16_t game[2] = {fieldOf("e2e4")};
        std::map<uint16_t, int> seen;
        for (int i = 0; i < 200; ++i) seen[proxyBookMove(&opened.book, game, 1)]++;
        EXPECT_EQ(seen.size(), 2u);
        EXPECT_EQ(seen.count(fieldOf("c7c5")) + seen.count(fieldOf("e7e5")), 2u);
    }
}

TEST(ProxyBook, BrokenLinksAndLongGamesAnswerNothing) {
    // e2e4 points past the end of the file.
    OpenedBook opened(bookBytes(1, {record("e2e4", 5, 40, 3)}));
    // One slot more than the limit, so a move stored at index ProxyBookPlyLimit would still lie
    // inside the array.
    uint16_t game[ProxyBookPlyLimit + 1] = {fieldOf("e2e4")};
    EXPECT_EQ(proxyBookMove(&opened.book, game, 1), 0);
    EXPECT_EQ(proxyBookMove(&opened.book, game, ProxyBookPlyLimit), 0);
    // The header counts no root records, so the record that follows must not be played.
    OpenedBook empty(bookBytes(0, {record("e2e4", 5)}));
    EXPECT_EQ(proxyBookMove(&empty.book, game, 0), 0);
}

}  // namespace
