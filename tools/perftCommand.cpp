// The developer tool's perft command and its leaf counter.
#include <cctype>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/frontend/startUp.h"
#include "engine/position/coordinates.h"
#include "engine/position/makeMove.h"
#include "engine/position/moveGen.h"
#include "engine/position/playablePosition.h"
#include "engine/position/readFen.h"
#include "tools/commands.h"
#include "tools/perft.h"
#include "tools/toolPosition.h"

namespace {

constexpr int MaxPerftDepth = 64;  // keeps the key history far from its end
// Room for any list that set-up text can produce (63 pieces with at most 27 moves each, plus
// appended under-promotions), so that an absurd position cannot overrun a list.
constexpr int PerftListCapacity = 2048;

std::string moveText(Move move) {
    char text[MoveCoordinatesBytes];
    writeMoveCoordinates(move, text);
    return text;
}

uint64_t perftMove(Position& context, Move move, int depth) {
    UndoRecord record;
    saveState(context, record);
    makeMove(context, record, move, -1);
    const uint64_t leaves = perftCount(context, depth);
    unmakeMove(context, record, move);
    return leaves;
}

// A positive decimal integer no greater than MaxPerftDepth, or 0.
int parseDepth(const char* text) {
    if (!std::isdigit(static_cast<unsigned char>(text[0]))) return 0;
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (*end != '\0' || value < 1 || value > MaxPerftDepth) return 0;
    return int(value);
}

}  // namespace

uint64_t perftCount(Position& context, int depth) {
    // The last ply is counted without making the moves, and out of check without listing most.
    if (depth <= 1 && !context.board.state.inCheck) return uint64_t(legalMoveCount(context.board));
    Move list[PerftListCapacity];
    const int count = legalMoves(context.board, list);
    if (depth <= 1) return uint64_t(count);
    uint64_t leaves = 0;
    for (int i = 0; i < count; ++i) leaves += perftMove(context, list[i], depth - 1);
    return leaves;
}

int perftCommand(int argc, char** argv) {
    const int depth = argc >= 1 ? parseDepth(argv[0]) : 0;
    if (depth == 0) {
        std::fprintf(stderr, "perft: DEPTH must be an integer from 1 to %d, got '%s'\n", MaxPerftDepth,
                     argc >= 1 ? argv[0] : "");
        std::fprintf(stderr, "usage: perft DEPTH FEN...\n");
        return 2;
    }
    const std::string fen = joinWords(argc - 1, argv + 1);
    if (isBlankText(fen)) {
        std::fprintf(stderr, "perft: missing FEN\nusage: perft DEPTH FEN...\n");
        return 2;
    }

    startUp(ToolHashsize);
    static Position context;
    readFen(context, fen.c_str());
    if (const char* fault = unplayablePositionReason(context.board)) {
        std::fprintf(stderr, "perft: bad FEN '%s': %s\n", fen.c_str(), fault);
        return 2;
    }

    Move list[PerftListCapacity];
    const int count = legalMoves(context.board, list);
    uint64_t total = 0;
    for (int i = 0; i < count; ++i) {
        const uint64_t leaves = depth == 1 ? 1 : perftMove(context, list[i], depth - 1);
        std::printf("%s: %" PRIu64 "\n", moveText(list[i]).c_str(), leaves);
        total += leaves;
    }
    std::printf("nodes %" PRIu64 "\n", total);
    std::fflush(stdout);
    return 0;
}
