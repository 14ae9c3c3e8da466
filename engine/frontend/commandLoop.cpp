// The command loop: new games with argument replay, the engine's turn, playing the move,
// the resign rule, pondering, and the result and draw announcements.
#include "engine/frontend/commandLoop.h"

#include <cstring>

#include "book/bookProbe.h"
#include "engine/frontend/engineResources.h"
#include "engine/frontend/featureReply.h"
#include "engine/frontend/gameRecord.h"
#include "engine/frontend/inputLine.h"
#include "engine/frontend/interpreter.h"
#include "engine/frontend/output.h"
#include "engine/frontend/searchDisplay.h"
#include "engine/frontend/setPosition.h"
#include "engine/frontend/textScan.h"
#include "engine/frontend/thinkingLine.h"
#include "engine/frontend/timeControl.h"
#include "engine/frontend/timerThread.h"
#include "engine/frontend/uciLoop.h"
#include "engine/position/drawRules.h"
#include "engine/position/moveGen.h"
#include "engine/search/searchContext.h"
#include "engine/search/searchLimits.h"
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
// Protocol version 2: a ponder hit whose position is drawn by rule was claimed; the game ends
// with the opponent's move in it.
bool ponderHitClaimed = false;
// The game was set up from the built-in start text: the book knows its positions.
bool gameFromStart = false;
// A command read during the search answered that the search must stop.
bool searchStoppedByCommand = false;
// The analysis search of the position ended by itself (depth limit): nothing to do until a
// command changes something.
bool analysisIdle = false;
// The first line decides the protocol.
bool firstLineRead = false;
bool uciRequested = false;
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

// The game position has no legal move: mate or stalemate, once per position. Version 2 says
// how the game ended.
void announceResult() {
    if (resultShown) return;
    bool protocol2 = speaksProtocol2();
    if (!gameBoard().state.inCheck) {
        writeText(protocol2 ? "1/2-1/2 {Stalemate}\r\n" : "1/2-1/2 {Draw}\r\n");
    } else if (gameBoard().sideToMove == Black) {
        writeText(protocol2 ? "1-0 {White mates}\r\n" : "1-0 {White wins}\r\n");
    } else {
        writeText(protocol2 ? "0-1 {Black mates}\r\n" : "0-1 {Black wins}\r\n");
    }
    resultShown = true;
}

// Protocol version 2: the claim of a draw by rule in the game position.
void claimDraw() {
    if (gameBoard().state.halfmoveClock >= 100) {
        writeText("1/2-1/2 {Draw by fifty-move rule}\r\n");
    } else {
        writeText("1/2-1/2 {Draw by repetition}\r\n");
    }
    resultShown = true;
}

// Protocol version 2, for the position the engine has to move in or has just moved into:
// announces mate, stalemate or a draw by rule, once, and ends the game (answers true).
bool gameEndsHere() {
    if (resultShown) return false;
    if (gameRecord.legalCount <= 0) {
        announceResult();
    } else if (isDrawnGame(gameContext())) {
        claimDraw();
    } else {
        return false;
    }
    gameRecord.state = GameOver;
    return true;
}

// The mode and the limits survive: only "new" resets them.
void setUpGame() {
    // Only the built-in text itself opens the book: a "setboard" game never uses it.
    gameFromStart = gameRecord.fenText == builtInFenText;
    if (gameFromStart) {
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
    // "new" and "setboard" while analysing: the analysis goes on from the new position.
    if (gameRecord.analyseMode && gameRecord.state == Waiting) gameRecord.state = Analysing;
}

void runSearch(uint8_t mode) {
    deferredTakeBacks = 0;
    searchStoppedByCommand = false;
    searchRunning = true;
    think(mode);
    searchRunning = false;
    applyResourceRequests();
}

// Carries out the take-backs that arrived during the search, now that it has unwound.
void applyDeferredTakeBacks() {
    int32_t count = deferredTakeBacks;
    deferredTakeBacks = 0;
    if (count == 0 || gameRecord.state == NewGame || gameRecord.state == Quit) return;
    for (int32_t i = 0; i < count; ++i) gameTakeBack();
    refreshLegalMoves();
    // The search's move belongs to a position that is gone; the interface speaks next.
    if (gameRecord.state != Analysing) gameRecord.state = Waiting;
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
    if (speaksProtocol2()) {
        // The search's last figures belong before its move.
        if (searchRecord.depth > 0 && Move(searchRecord.bestMove) == move) showFinalResult();
        printCoordinateMoveLine(move);
    } else {
        printMoveLine(move);
    }
    gameMake(move);
    refreshLegalMoves();
    if (speaksProtocol2()) {
        resultShown = false;
        if (gameEndsHere()) return;
    }
    applyResignRule();
    gameRecord.ponderMove = searchRecord.pv[1];
    if (gameRecord.ponderMove != NoMove && !speaksProtocol2()) {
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
    ponderHitClaimed = false;
    runSearch(0);
    ponderPositionDrawn = false;
    if (ponderHitClaimed) {
        // The opponent's move drew the game and the engine claimed it: the move stays.
        ponderHitClaimed = false;
        gameRecord.pendingMove = NoMove;
        return;
    }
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

// Analysing: an endless search of the game position, started again whenever a command stops
// it; once a search has ended by itself, the engine waits for the next command.
void analyse() {
    if (!analysisIdle) {
        if (gameRecord.legalCount <= 0 || gameRecordFull()) {
            analysisIdle = true;
            return;
        }
        runSearch(0);
        if (deferredTakeBacks != 0) applyDeferredTakeBacks();
        analysisIdle = !searchStoppedByCommand && gameRecord.state == Analysing;
        return;
    }
    if (readCommand() != 0) analysisIdle = false;
}

}  // namespace

bool gameUsesBook() { return gameFromStart; }

void claimDrawOnPonderHit() {
    if (!ponderPositionDrawn || resultShown) return;
    if (speaksProtocol2()) {
        // The engine has to move in a drawn position: it claims and plays nothing.
        claimDraw();
        gameRecord.state = GameOver;
        ponderHitClaimed = true;
        return;
    }
    writeText("1/2-1/2 {Draw}\r\n");
    resultShown = true;
}

int readCommand() {
    // A held reply to "xboard" goes out when no next line shows up soon.
    if (xboardReplyHeld() && !waitForInput(XboardReplyWaitMs)) sendHeldXboardReply();
    if (!readInputLine(gameRecord.inputLine, InputLineBytes)) {
        // End of input or a failed read: an orderly quit.
        gameRecord.state = Quit;
        sendHeldXboardReply();
        return 1;
    }
    if (!firstLineRead) {
        firstLineRead = true;
        // An interface that opens with "uci" is answered in that protocol for the whole run.
        if (isUciOpening(gameRecord.inputLine)) {
            uciRequested = true;
            gameRecord.state = Quit;
            return 1;
        }
    }
    return interpretLine();
}

int pollInput() {
    // Every line already there, not one per check: the interface sends "time" and "otim"
    // before the move, and each line left waiting would cost the engine's clock a tick.
    for (;;) {
        int waiting = inputWaiting();
        if (waiting < 0) exitProcess(1);
        if (waiting == 0) {
            sendHeldXboardReply();  // a tick has passed without a "protover"
            return 0;
        }
        int answer = readCommand();
        if (answer != 0) searchStoppedByCommand = true;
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
        if (gameRecord.state != Analysing) analysisIdle = false;
        if (speaksProtocol2()) {
            // Only the position the engine has to move in is announced; a game fed in force
            // mode or analysed is the interface's business.
            if (gameRecord.state == Thinking) {
                resultShown = false;
                gameEndsHere();
            }
        } else if (gameRecord.gamePly > 0) {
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
        // The engine's move, if it was thinking, is out: the pings read meanwhile are answered.
        if (gameRecord.state != Thinking) sendHeldPongs();
        switch (gameRecord.state) {
            case NewGame: startNewGame(); break;
            case Waiting: readCommand(); break;
            case Thinking: playEngineTurn(); break;
            case Pondering: ponder(); break;
            case Analysing: analyse(); break;
            case GameOver:
                // Moves taken back after the end: the loop still reads commands.
                if (!readThisPass) readCommand();
                break;
            default: break;
        }
    }
    if (uciRequested) uciLoop();
    stopTimerThread();
}
