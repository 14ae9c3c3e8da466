// The driver's game record and the search request-and-result record, and the game-level
// make and take-back.
#include "engine/frontend/gameRecord.h"

#include "engine/position/makeMove.h"
#include "engine/position/moveGen.h"
#include "engine/position/readFen.h"
#include "engine/search/searchContext.h"

GameRecord gameRecord;
SearchRecord searchRecord;

const char* const builtInFenText = StartPositionText;

namespace {

constexpr int32_t StartClockMs = 300000;
constexpr int32_t StartLevelBaseMinutes = 5;

}  // namespace

// Touches neither the board nor searchRecord. The move, undo and legal lists keep their old
// contents, which the zeroed counts put out of use. protocolVersion falls back to 1, so an
// announced version has to be set again afterwards.
void resetGameRecord() {
    gameRecord.state = NewGame;
    gameRecord.modeFlags = 0;
    gameRecord.fenText = builtInFenText;
    gameRecord.gamePly = 0;
    gameRecord.legalCount = 0;
    gameRecord.legalSide = White;
    gameRecord.ponderLegalCount = 0;
    gameRecord.pendingMove = NoMove;
    gameRecord.ponderMove = NoMove;
    gameRecord.resignCounter = 5;
    gameRecord.engineClock = StartClockMs;
    gameRecord.opponentClock = StartClockMs;
    gameRecord.levelMoves = 0;
    gameRecord.levelBase = StartLevelBaseMinutes;
    gameRecord.levelIncrementMs = 0;
    gameRecord.fixedMoveTime = NoFixedMoveTime;
    gameRecord.maxDepth = DefaultMaxDepth;
    gameRecord.protocolVersion = 1;
    gameRecord.nodeRate = 0;
    gameRecord.nodeLimit = 0;
    gameRecord.analyseMode = false;
    gameRecord.inputLine[0] = 0;
}

bool gameMake(Move move) {
    // Refuses from ply 768 on (1024 less the 256 kept for a search line), before anything has
    // changed.
    if (gameRecordFull()) return false;
    int ply = gameRecord.gamePly;
    gameRecord.gameMoves[ply] = move;
    // The state is saved before makeMove changes it, into the slot with the move's own index,
    // where gameTakeBack finds it.
    saveState(gameContext(), gameRecord.gameUndo[ply]);
    makeMove(gameContext(), gameRecord.gameUndo[ply], move, -1);
    gameRecord.gamePly = ply + 1;
    return true;
}

void gameTakeBack() {
    if (gameRecord.gamePly <= 0) return;
    // Lowered first, because the last move sits at gamePly - 1: with three moves played, index 2
    // is undone.
    int ply = --gameRecord.gamePly;
    unmakeMove(gameContext(), gameRecord.gameUndo[ply], gameRecord.gameMoves[ply]);
}

// gameMake and gameTakeBack do not call this, so the list describes the earlier position until it
// is run.
void refreshLegalMoves() {
    gameRecord.legalCount = legalMoves(gameBoard(), gameRecord.legalList);
    gameRecord.legalSide = int8_t(gameBoard().sideToMove);
}
