// libFuzzer target: UCI command lines in one run that goes on from input to input, as the UCI
// loop would carry them: "position" sets the game up (or leaves it as it was), "setoption"
// changes an option, "ucinewgame" starts again, and "go" reads its fields into limits and plays
// a one-ply search of the game position. After every line the game must hold a sound board,
// its legal moves and a ply count within the record, and the limits of a "go" must be ones
// the search can run under. (The soft limit may lie past the hard one, with one move to the
// control, say: the hard limit stops the search either way.)
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/frontend/fixedDepthSearch.h"
#include "engine/frontend/gameRecord.h"
#include "engine/frontend/startUp.h"
#include "engine/frontend/uciGo.h"
#include "engine/frontend/uciOptions.h"
#include "engine/frontend/uciPosition.h"
#include "engine/frontend/uciSearch.h"
#include "engine/frontend/uciWords.h"
#include "engine/position/boardCheck.h"
#include "engine/position/moveGen.h"
#include "engine/search/searchContext.h"

namespace {

constexpr int LinesPerInput = 64;

char line[UciLineBytes];

bool isLegalInGame(Move move) {
    for (int i = 0; i < gameRecord.legalCount; ++i) {
        if (gameRecord.legalList[i] == move) return true;
    }
    return false;
}

void checkLimits(const GoLimits& limits) {
    if (limits.mode > 1) std::abort();
    // "movetime 0" or an empty clock may give 0: no time at all, the first legal move.
    if (limits.softLimit < 0 || limits.hardLimit < 0) std::abort();
    if (limits.maxDepth < 2 || limits.maxDepth > DefaultMaxDepth) std::abort();
    if (limits.waitsForStop != (limits.mode == 0)) std::abort();
}

// "go" without a clock: its limits are read and checked, then a one-ply search answers; the
// interface sends the whole game again before the next "go", so the move is not played.
void runGo(const char* rest) {
    GoRequest request = readGoRequest(rest);
    checkLimits(limitsForGo(request, gameBoard().sideToMove, uciOptions.ponder));
    if (gameRecord.legalCount <= 0) return;
    searchFixedDepth(1);
    if (!isLegalInGame(searchRecord.bestMove)) std::abort();
}

void runLine(const char* text) {
    char word[UciWordBytes];
    const char* rest = nextWord(text, word);
    if (rest == nullptr) return;
    if (std::strcmp(word, "position") == 0) {
        setUciPosition(rest);
    } else if (std::strcmp(word, "go") == 0) {
        runGo(rest);
    } else if (std::strcmp(word, "setoption") == 0) {
        setUciOption(rest);
    } else if (std::strcmp(word, "ucinewgame") == 0) {
        startUciGame();
    } else if (std::strcmp(word, "quit") == 0) {
        // The process would end here: the next input starts a new one.
        resetUciOptions();
        startUciGame();
    }
}

void checkGame() {
    const Board& board = gameBoard();
    if (!boardIsConsistent(board)) std::abort();
    if (gameRecord.gamePly < 0 || gameRecord.gamePly > MaxGamePlies) std::abort();
    if (gameRecord.legalSide != board.sideToMove) std::abort();
    Move list[MoveListCapacity];
    if (legalMoves(board, list) != gameRecord.legalCount) std::abort();
    if (std::memchr(uciOptions.bookFile, 0, BookPathBytes) == nullptr) std::abort();
}

// One line as the reader stores it: up to the line feed, cut at the buffer's end, trailing
// blanks and control bytes removed.
size_t storeLine(const uint8_t* data, size_t size) {
    std::memset(line, 0, sizeof line);
    size_t used = 0;
    int stored = 0;
    while (used < size) {
        char byte = char(data[used++]);
        if (byte == '\n') break;
        if (stored < UciLineBytes - 1) line[stored++] = byte;
    }
    while (stored > 0 && uint8_t(line[stored - 1]) <= ' ') line[--stored] = 0;
    return used;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    startUp(1);
    resetGameRecord();
    resetUciOptions();
    startUciGame();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // QUILLON_FUZZ_TRACE set: each line and the game after it, to follow a crash input.
    static const bool trace = std::getenv("QUILLON_FUZZ_TRACE") != nullptr;
    size_t at = 0;
    for (int lines = 0; lines < LinesPerInput && (at < size || lines == 0); ++lines) {
        at += storeLine(data + at, size - at);
        if (trace) std::fprintf(stderr, "line '%.200s'\n", line);
        runLine(line);
        if (trace) {
            std::fprintf(stderr, "  ply %d side %d legal %d\n", int(gameRecord.gamePly),
                         int(gameBoard().sideToMove), int(gameRecord.legalCount));
        }
        checkGame();
    }
    return 0;
}
