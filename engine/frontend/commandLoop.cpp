// The command loop: new games with argument replay, the engine's turn, playing the move,
// the resign rule, pondering, and the result and draw announcements.
#include "engine/frontend/commandLoop.h"

#include <cstring>

#include "book/bookProbe.h"
#include "engine/frontend/gameRecord.h"
#include "engine/frontend/interpreter.h"
#include "engine/frontend/output.h"
#include "engine/frontend/setPosition.h"
#include "engine/frontend/textScan.h"
#include "engine/frontend/thinkingLine.h"
#include "engine/frontend/timeControl.h"
#include "engine/frontend/timerThread.h"
#include "engine/position/drawRules.h"
#include "engine/position/moveGen.h"
#include "engine/search/searchContext.h"
#include "platform/console.h"
#include "platform/process.h"

bool searchRunning = false;
int32_t deferredTakeBacks = 0;

namespace {

constexpr int32_t ResignScore = -1200;
constexpr int8_t ResignCountdown = 5;
constexpr int32_t ResignMinOpponentMs = 30000;

// Set whenever a result or draw line is written; keeps each announcement to one line per
// position reached between the engine's turns.
bool resultShown = false;
// The position after the ponder move is drawn by rule: a ponder hit claims the draw at once,
// as the loop would have after the opponent's move.
bool ponderPositionDrawn = false;
int replayCount = 0;
char** replayArguments = nullptr;

void clearFlag(uint8_t flag) { gameRecord.modeFlags &= uint8_t(~flag); }
bool hasFlag(uint8_t flag) { return (gameRecord.modeFlags & flag) != 0; }

bool isInLegalList(Move move) {
    for (int i = 0; i < gameRecord.legalCount; ++i) {
        if (gameRecord.legalList[i] == move) return true;
    }
    return false;
}

// The game position has no legal move: mate or stalemate, once per position.
void announceResult() {
    if (resultShown) return;
    if (!gameBoard().state.inCheck) {
        writeText("1/2-1/2 {Draw}\r\n");
    } else if (gameBoard().sideToMove == Black) {
        writeText("1-0 {White wins}\r\n");
    } else {
        writeText("0-1 {Black wins}\r\n");
    }
    resultShown = true;
}

// The mode and the limits survive: only "new" resets them.
void setUpGame() {
    // Only the built-in text itself opens the book: a "setboard" game never uses it.
    if (gameRecord.fenText == builtInFenText) {
        gameRecord.modeFlags |= bookActive;
    } else {
        clearFlag(bookActive);
    }
    setPosition(gameRecord.fenText);
    gameRecord.gamePly = 0;
    gameRecord.fenText = builtInFenText;
    gameRecord.pendingMove = NoMove;
    gameRecord.ponderMove = NoMove;
    resultShown = false;
    gameRecord.resignCounter = ResignCountdown;
    refreshLegalMoves();
    gameRecord.state = Waiting;
}

void startNewGame() {
    setUpGame();
    for (int i = 1; i < replayCount; ++i) {
        // Arguments longer than the line are cut, as a typed line would be.
        std::strncpy(gameRecord.inputLine, replayArguments[i], InputLineBytes - 1);
        gameRecord.inputLine[InputLineBytes - 1] = 0;
        interpretLine();
    }
    // An argument that asks for a new game ("new", "setboard") would replay itself forever:
    // set the game up once more, without replaying.
    if (gameRecord.state == NewGame) setUpGame();
}

void runSearch(uint8_t mode) {
    deferredTakeBacks = 0;
    searchRunning = true;
    think(mode);
    searchRunning = false;
}

// Carries out the take-backs that arrived during the search, now that it has unwound.
void applyDeferredTakeBacks() {
    int32_t count = deferredTakeBacks;
    deferredTakeBacks = 0;
    if (count == 0 || gameRecord.state == NewGame || gameRecord.state == Quit) return;
    for (int32_t i = 0; i < count; ++i) gameTakeBack();
    refreshLegalMoves();
    // The search's move belongs to a position that is gone; the interface speaks next.
    gameRecord.state = Waiting;
}

// The move to play: the search's, or, when it found none (no iteration ran), the first
// legal move, so the interface is never left without an answer.
Move chosenMove() {
    Move move = searchRecord.bestMove;
    if (move != NoMove && isInLegalList(move)) return move;
    searchRecord.pv[1] = NoMove;
    return gameRecord.legalCount > 0 ? gameRecord.legalList[0] : NoMove;
}

void applyResignRule() {
    if (hasFlag(computerOpponent)) return;
    if (searchRecord.score >= ResignScore) {
        gameRecord.resignCounter = ResignCountdown;
        return;
    }
    if (gameRecord.resignCounter >= 0) --gameRecord.resignCounter;  // held at -1, never wraps
    if (gameRecord.resignCounter < 0 && gameRecord.opponentClock > ResignMinOpponentMs) {
        writeText("resign\r\n");
    }
}

void playMove() {
    Move move = chosenMove();
    if (move == NoMove) {
        announceResult();
        gameRecord.state = GameOver;
        return;
    }
    printMoveLine(move);
    gameMake(move);
    refreshLegalMoves();
    applyResignRule();
    gameRecord.ponderMove = searchRecord.pv[1];
    if (gameRecord.ponderMove != NoMove) {
        printThinkingLine(move);
        thinkingRecord.line[0] = NoMove;
    }
    if (!isInLegalList(gameRecord.ponderMove)) gameRecord.ponderMove = NoMove;
    bool ponder = !hasFlag(bookActive) && hasFlag(ponderOn) && gameRecord.ponderMove != NoMove;
    gameRecord.state = ponder ? Pondering : Waiting;
}

void playEngineTurn() {
    resultShown = false;
    clearFlag(forceMode);
    if (gameRecord.legalCount <= 0) {
        announceResult();
        gameRecord.state = GameOver;
        return;
    }
    if (gameRecordFull()) {
        gameRecord.state = Waiting;  // no room for another move
        return;
    }
    if (hasFlag(bookActive)) {
        Move bookMove = probeBook(gameRecord.gameMoves, gameRecord.gamePly, gameRecord.legalList,
                                  gameRecord.legalCount, hasFlag(computerOpponent), bookFilePath());
        if (bookMove != NoMove) {
            searchRecord = SearchRecord{};
            searchRecord.bestMove = bookMove;
            searchRecord.pv[0] = bookMove;
            playMove();
            return;
        }
        clearFlag(bookActive);
    }
    runSearch(1);
    if (deferredTakeBacks != 0) {
        applyDeferredTakeBacks();
        return;
    }
    if (gameRecord.state == Thinking) playMove();
}

void ponder() {
    Move expected = gameRecord.ponderMove;
    gameRecord.pendingMove = NoMove;
    if (!gameMake(expected)) {
        gameRecord.state = Waiting;
        return;
    }
    gameRecord.ponderLegalCount = legalMoves(gameBoard(), gameRecord.ponderLegalList);
    ponderPositionDrawn = isDrawnGame(gameContext());
    runSearch(0);
    ponderPositionDrawn = false;
    if (gameRecord.state == Thinking) {
        // The opponent played the expected move: it stays in the game and the search's
        // move is played without a new search. The engine's turn began with the hit.
        gameRecord.pendingMove = NoMove;
        resultShown = false;
        if (deferredTakeBacks != 0) {
            applyDeferredTakeBacks();
            return;
        }
        playMove();
        return;
    }
    if (gameRecord.state == Pondering) {
        gameRecord.state = gameRecord.pendingMove != NoMove ? Thinking : Waiting;
    }
    gameTakeBack();
    if (deferredTakeBacks != 0) {
        gameRecord.pendingMove = NoMove;
        applyDeferredTakeBacks();
    }
}

}  // namespace

void claimDrawOnPonderHit() {
    if (!ponderPositionDrawn || resultShown) return;
    writeText("1/2-1/2 {Draw}\r\n");
    resultShown = true;
}

int readCommand() {
    char* line = gameRecord.inputLine;
    std::memset(line, 0, InputLineBytes);
    int stored = 0;
    int received = 0;
    for (;;) {
        char byte;
        int got = readInput(&byte, 1);
        if (got < 0 || (got == 0 && received == 0)) {
            // End of input or a failed read: an orderly quit.
            std::memset(line, 0, InputLineBytes);
            stored = 0;
            gameRecord.state = Quit;
            break;
        }
        if (got == 0) break;  // the last line had no line feed
        ++received;
        // A line longer than the buffer is cut; the rest up to its line feed is dropped.
        if (stored < InputLineBytes - 1) line[stored++] = byte;
        if (byte == '\n') break;
    }
    while (stored > 0 && isBlankByte(line[stored - 1])) line[--stored] = 0;
    if (gameRecord.state == Quit) return 1;
    return interpretLine();
}

int pollInput() {
    // Every line already there, not one per check: the interface sends "time" and "otim"
    // before the move, and each line left waiting would cost the engine's clock a tick.
    for (;;) {
        int waiting = inputWaiting();
        if (waiting < 0) exitProcess(1);
        if (waiting == 0) return 0;
        int answer = readCommand();
        if (answer != 0 || gameRecord.state == Quit) return answer;
    }
}

void commandLoop(int argc, char** argv) {
    replayCount = argc;
    replayArguments = argv;
    resultShown = false;
    while (gameRecord.state != Quit) {
        if (gameRecord.pendingMove != NoMove) {
            gameMake(gameRecord.pendingMove);
            refreshLegalMoves();
            gameRecord.pendingMove = NoMove;
        }
        bool readThisPass = false;
        if (gameRecord.gamePly > 0) {
            if (gameRecord.legalCount <= 0 && gameRecord.state != NewGame) {
                announceResult();
                gameRecord.state = GameOver;
                readCommand();
                readThisPass = true;
            } else if (!resultShown && isDrawnGame(gameContext())) {
                writeText("1/2-1/2 {Draw}\r\n");
                resultShown = true;
            }
        }
        switch (gameRecord.state) {
            case NewGame: startNewGame(); break;
            case Waiting: readCommand(); break;
            case Thinking: playEngineTurn(); break;
            case Pondering: ponder(); break;
            case GameOver:
                // Moves taken back after the end: the loop still reads commands.
                if (!readThisPass) readCommand();
                break;
            default: break;
        }
    }
    stopTimerThread();
}
