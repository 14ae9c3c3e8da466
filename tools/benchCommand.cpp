// The developer tool's bench: fixed-depth searches of a fixed set of positions from an empty
// table. The node total is the build's signature.
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/frontend/fixedDepthSearch.h"
#include "engine/frontend/gameRecord.h"
#include "engine/frontend/output.h"
#include "engine/frontend/setPosition.h"
#include "engine/frontend/startUp.h"
#include "engine/search/parallelSearch.h"
#include "engine/search/transpositionTable.h"
#include "platform/clock.h"
#include "tools/commands.h"

namespace {

constexpr int DefaultBenchDepth = 9;
constexpr int MaxBenchDepth = 40;
constexpr int BenchHashsize = 4;  // 8 MiB: small enough to start fast, large enough to matter

// Openings, middlegames and endgames, both sides to move, a check and a promotion race.
constexpr const char* benchPositions[] = {
    "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -",
    "r1bqkbnr/1ppp1ppp/p1n5/1B2p3/4P3/5N2/PPPP1PPP/RNBQK2R w KQkq -",
    "rnbqkb1r/pp2pppp/3p1n2/8/3NP3/8/PPP2PPP/RNBQKB1R w KQkq -",
    "rnbqkb1r/ppp2ppp/4pn2/3p2B1/2PP4/2N5/PP2PPPP/R2QKBNR b KQkq -",
    "rnbq1rk1/ppp1ppbp/3p1np1/8/2PPP3/2N2N2/PP3PPP/R1BQKB1R w KQ -",
    "r1bqk2r/pppp1ppp/2n2n2/2b1p3/2B1P3/3P1N2/PPP2PPP/RNBQK2R w KQkq -",
    "rnbqkbnr/ppp2ppp/8/1B1pp3/4P3/8/PPPP1PPP/RNBQK1NR b KQkq -",
    "r2q1rk1/pp2bppp/2n1pn2/3p4/3P4/2NBPN2/PP3PPP/R2Q1RK1 w - -",
    "r1bq1rk1/pp3ppp/2nbpn2/2pp4/3P4/2PBPN2/PP1N1PPP/R1BQ1RK1 w - -",
    "r1b1k2r/ppppnppp/2n2q2/2b5/3NP3/2P1B3/PP3PPP/RN1QKB1R w KQkq -",
    "2rq1rk1/pb1nbppp/1p2pn2/2pp4/2PP4/1PN1PN2/PB2BPPP/2RQ1RK1 w - -",
    "r3k2r/ppp2ppp/2n1bn2/2bqp3/8/2NP1N2/PPP1BPPP/R1BQ1RK1 w kq -",
    "r1bq1rk1/pp2ppbp/2np1np1/8/3NP3/2N1BP2/PPPQ2PP/2KR1B1R b - -",
    "4rrk1/pp3ppp/2p5/3p4/3P1q2/2P1R3/PP3PPP/4R1K1 w - -",
    "3r2k1/5pp1/7p/1N6/8/5P2/r4BPP/3R2K1 w - -",
    "8/5pk1/6p1/3R4/7P/6P1/r4PK1/8 w - -",
    "8/4kp2/4p1p1/3n4/3B4/4PP2/5KPP/8 w - -",
    "8/p4pk1/1p4p1/2n5/8/1P2B1P1/P4PKP/8 b - -",
    "8/1p3k2/p1p5/2P2p2/1P3P2/P3K3/8/8 w - -",
    "8/6k1/6p1/8/5Q2/6PK/5q2/8 w - -",
    "8/8/4k3/3p4/3P4/4K3/8/8 w - -",
    "8/8/8/4k3/8/8/4P3/4K3 w - -",
    "8/P6k/8/8/8/8/6p1/K7 w - -",
};

// A decimal integer from 1 to MaxBenchDepth, or 0.
int parseBenchDepth(const char* text) {
    char* end = nullptr;
    long value = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || value < 1 || value > MaxBenchDepth) return 0;
    return int(value);
}

// The MP tool's thread options, as the engine takes them on its command line, except that
// one thread is allowed: it searches alone, the baseline of the parallel speed-up.
struct BenchThreads {
    int threads = 1;
    int splitRoot = 1;
    int splitNodes = 1;
};

// Answers false when `text` is not the option `name` ("threads="...); otherwise reads its
// value, a decimal integer that must lie in [low, high], and sets `bad` when it does not.
bool readOption(const char* text, const char* name, int low, int high, int& value, bool& bad) {
    size_t length = std::strlen(name);
    if (std::strncmp(text, name, length) != 0) return false;
    char* end = nullptr;
    long number = std::strtol(text + length, &end, 10);
    bad = end == text + length || *end != '\0' || number < low || number > high;
    value = int(number);
    return true;
}

bool readThreadOption(const char* text, BenchThreads& threads, bool& bad) {
    return readOption(text, "threads=", 1, MaxSearchThreads, threads.threads, bad) ||
           readOption(text, "splitroot=", 0, 1, threads.splitRoot, bad) ||
           readOption(text, "splitnodes=", 0, 1, threads.splitNodes, bad);
}

}  // namespace

int benchCommand(int argc, char** argv) {
    const char* usage = MultiThreaded ? "usage: bench [DEPTH] [threads=N] [splitroot=0|1] [splitnodes=0|1]\n"
                                      : "usage: bench [DEPTH]\n";
    int depth = DefaultBenchDepth;
    bool depthGiven = false;
    BenchThreads threads;
    for (int i = 0; i < argc; ++i) {
        bool bad = false;
        if (MultiThreaded && readThreadOption(argv[i], threads, bad)) {
            if (bad) {
                std::fprintf(stderr, "bench: bad option '%s'\n%s", argv[i], usage);
                return 2;
            }
            continue;
        }
        if (depthGiven) {
            std::fprintf(stderr, "bench: too many arguments\n%s", usage);
            return 2;
        }
        depth = parseBenchDepth(argv[i]);
        if (depth == 0) {
            std::fprintf(stderr, "bench: DEPTH must be an integer from 1 to %d, got '%s'\n",
                         MaxBenchDepth, argv[i]);
            return 2;
        }
        depthGiven = true;
    }
    startUp(BenchHashsize);
    resetGameRecord();
    if constexpr (MultiThreaded) initParallelSearch(threads.threads, threads.splitRoot, threads.splitNodes);

    uint64_t totalNodes = 0;
    uint32_t startMs = tickMs();
    int index = 0;
    for (const char* fen : benchPositions) {
        setPosition(fen);
        clearHashTable();
        uint32_t positionStartMs = tickMs();
        uint64_t nodes = searchFixedDepth(depth);
        uint32_t positionMs = tickMs() - positionStartMs;
        totalNodes += nodes;
        char move[8] = "none";
        if (searchRecord.bestMove != 0) moveText(searchRecord.bestMove, move);
        for (int end = int(std::strlen(move)); end > 0 && move[end - 1] == ' '; --end) move[end - 1] = 0;
        std::printf("position %2d nodes %10" PRIu64 " move %-6s ms %6u  %s\n", ++index, nodes, move,
                    positionMs, fen);
    }
    uint32_t elapsedMs = tickMs() - startMs;
    uint64_t nps = totalNodes * 1000 / (elapsedMs > 0 ? elapsedMs : 1);
    std::printf("nodes %" PRIu64 " time_ms %u nps %" PRIu64 "\n", totalNodes, elapsedMs, nps);
    freeHashTable();
    return 0;
}
