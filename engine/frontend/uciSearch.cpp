// The UCI search: limits from "go", the book, the poll that answers "isready", "stop",
// "ponderhit" and "quit" while the search runs, the wait of an endless or ponder search that
// ended by itself, and the answer.
#include "engine/frontend/uciSearch.h"

#include <cstring>

#include "book/bookProbe.h"
#include "engine/frontend/gameRecord.h"
#include "engine/frontend/inputLine.h"
#include "engine/frontend/output.h"
#include "engine/frontend/timeControl.h"
#include "engine/frontend/uciGo.h"
#include "engine/frontend/uciOptions.h"
#include "engine/frontend/uciOutput.h"
#include "engine/frontend/uciPosition.h"
#include "engine/frontend/uciWords.h"
#include "engine/position/coordinates.h"
#include "engine/position/moveGen.h"
#include "engine/search/iterate.h"
#include "engine/search/pvLine.h"
#include "engine/search/searchContext.h"
#include "engine/search/searchLimits.h"
#include "engine/search/searchProgress.h"
#include "platform/console.h"

namespace {

constexpr int32_t NewBestShownAfterMs = 1000;  // earlier changes of mind would flood the interface

bool quitRequested = false;
bool stopRequested = false;
bool awaitingPonderHit = false;  // "go ponder" not yet confirmed by "ponderhit"
GoLimits goLimits;
char lineDuringSearch[UciLineBytes];
// The line of the last report shown: longer than the seven moves the search record keeps.
Move shownLine[PvLineLength];

enum class Reply { Carry, Stop, PonderHit };

// A line read while a search runs or waits for "stop".
Reply commandDuringSearch(const char* line) {
    char word[UciWordBytes];
    if (nextWord(line, word) == nullptr) return Reply::Carry;
    if (std::strcmp(word, "isready") == 0) {
        writeText("readyok\n");
    } else if (std::strcmp(word, "stop") == 0) {
        stopRequested = true;
        return Reply::Stop;
    } else if (std::strcmp(word, "quit") == 0) {
        quitRequested = true;
        return Reply::Stop;
    } else if (std::strcmp(word, "ponderhit") == 0) {
        if (awaitingPonderHit) return Reply::PonderHit;
    } else if (std::strcmp(word, "debug") == 0 || std::strcmp(word, "register") == 0) {
        // Nothing to switch and nothing to register.
    } else if (std::strcmp(word, "uci") == 0 || std::strcmp(word, "ucinewgame") == 0 ||
               std::strcmp(word, "position") == 0 || std::strcmp(word, "go") == 0 ||
               std::strcmp(word, "setoption") == 0) {
        printText("info string %s ignored: a search is running (send stop first)\n", word);
    } else {
        printInfoString("unknown command: ", word);
    }
    return Reply::Carry;
}

// The opponent played the expected move: the running search goes on under the clock, the
// time spent pondering counting against it.
void takePonderHit() {
    awaitingPonderHit = false;
    searchLimits.softLimit = goLimits.softLimit;
    searchLimits.hardLimit = goLimits.hardLimit;
    searchLimits.mode = 1;
}

int pollDuringSearch() {
    for (;;) {
        int waiting = inputWaiting();
        if (waiting == 0) return 0;
        // The interface has gone (its end of the pipe closed): the run ends as after "quit".
        if (waiting < 0 || !readInputLine(lineDuringSearch, UciLineBytes)) {
            quitRequested = true;
            return 1;
        }
        Reply reply = commandDuringSearch(lineDuringSearch);
        if (reply == Reply::Stop) return 1;
        if (reply == Reply::PonderHit) takePonderHit();
    }
}

// An endless or ponder search that ended by itself (depth limit, mate) answers only after
// "stop" or "ponderhit".
void waitForStop() {
    for (;;) {
        if (!readInputLine(lineDuringSearch, UciLineBytes)) {
            quitRequested = true;
            return;
        }
        if (commandDuringSearch(lineDuringSearch) != Reply::Carry) return;
    }
}

void showProgress(const SearchProgress& report) {
    if (report.event == SearchEvent::NewBestMove && report.elapsedMs < NewBestShownAfterMs) return;
    printInfoLine(report);
    int i = 0;
    for (; i < PvLineLength - 1 && report.pv[i] != 0; ++i) shownLine[i] = report.pv[i];
    shownLine[i] = 0;
}

bool isLegalHere(Move move) {
    for (int i = 0; i < gameRecord.legalCount; ++i) {
        if (gameRecord.legalList[i] == move) return true;
    }
    return false;
}

// The reply the search expects, if it is legal after `move`.
Move ponderMoveAfter(Move move) {
    Move reply = searchRecord.pv[0] == move ? searchRecord.pv[1] : NoMove;
    if (reply == NoMove || !gameMake(move)) return NoMove;
    Move list[MoveListCapacity];
    int count = legalMoves(gameBoard(), list);
    gameTakeBack();
    for (int i = 0; i < count; ++i) {
        if (list[i] == reply) return reply;
    }
    return NoMove;
}

Move bookMove(const GoRequest& request) {
    if (!uciOptions.ownBook || !uciGameFromStart() || goLimits.waitsForStop || request.mate > 0 ||
        gameRecord.gamePly >= BookPlyLimit) {
        return NoMove;
    }
    return probeBook(gameRecord.gameMoves, gameRecord.gamePly, gameRecord.legalList,
                     gameRecord.legalCount, false, uciOptions.bookFile);
}

void search() {
    shownLine[0] = NoMove;
    searchLimits.mode = goLimits.mode;
    searchLimits.softLimit = goLimits.softLimit;
    searchLimits.hardLimit = goLimits.hardLimit;
    searchLimits.maxDepth = goLimits.maxDepth;
    searchLimits.computerOpponent = false;
    searchLimits.pollInput = pollDuringSearch;
    searchLimits.newBestResult = publishResult;
    searchLimits.newHelperResult = publishResult;
    searchLimits.nodeRate = 0;
    searchLimits.nodeLimit = goLimits.nodeLimit;
    searchLimits.progress = showProgress;
    searchGameBoard();
}

void answer() {
    Move move = searchRecord.bestMove;
    if (move == NoMove || !isLegalHere(move)) {
        // No iteration completed (stopped at once): the first legal move keeps the game going.
        move = gameRecord.legalList[0];
        searchRecord.pv[0] = move;
        searchRecord.pv[1] = NoMove;
    } else if (searchRecord.depth > 0) {
        SearchProgress final{};
        final.event = SearchEvent::IterationDone;
        final.depth = searchRecord.depth;
        final.score = searchRecord.score;
        final.bestMove = move;
        final.pv = shownLine[0] == move ? shownLine : searchRecord.pv;
        final.elapsedMs = searchElapsedMs();
        final.nodes = searchNodes();
        printInfoLine(final);
    }
    printBestMove(move, ponderMoveAfter(move));
}

}  // namespace

bool uciQuitRequested() { return quitRequested; }
void requestUciQuit() { quitRequested = true; }

void runUciGo(const char* text) {
    GoRequest request = readGoRequest(text);
    goLimits = limitsForGo(request, gameBoard().sideToMove, uciOptions.ponder);
    stopRequested = false;
    awaitingPonderHit = request.ponder;
    if (gameRecord.legalCount <= 0) {
        printInfoString(gameBoard().state.inCheck ? "no legal move: checkmate"
                                                  : "no legal move: stalemate");
        if (goLimits.waitsForStop) waitForStop();
        if (!quitRequested) printBestMove(NoMove, NoMove);
        return;
    }
    if (Move move = bookMove(request); move != NoMove) {
        char text[MoveCoordinatesBytes];
        writeMoveCoordinates(move, text);
        printInfoString("book move ", text);
        printBestMove(move, NoMove);
        return;
    }
    search();
    if (quitRequested) return;
    // Pondering not yet confirmed, or an endless search: the interface decides when it ends.
    bool waits = awaitingPonderHit || (request.infinite && !stopRequested);
    if (waits && !stopRequested) waitForStop();
    if (quitRequested) return;
    answer();
}
