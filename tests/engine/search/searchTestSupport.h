// Shared set-up of the search tests: start-up tables, a small table, a game position set up
// as the driver does it, and move texts.
#pragma once
#include <string>
#include <vector>

#include "engine/eval/evaluate.h"
#include "engine/frontend/gameRecord.h"
#include "engine/frontend/setPosition.h"
#include "engine/frontend/startUp.h"
#include "engine/frontend/timeControl.h"
#include "engine/position/coordinates.h"
#include "engine/position/moveGen.h"
#include "engine/position/tables.h"
#include "engine/search/searchContext.h"
#include "engine/search/transpositionTable.h"

namespace searchTest {

constexpr int TestHashsize = 1;

// Once per test program: tables, keys, a 1 MiB table, castling, evaluation tables, the game
// record; the searches never read standard input.
inline void prepareEngine() {
    static bool prepared = false;
    if (prepared) return;
    startUp(TestHashsize);
    resetGameRecord();
    searchPollsInput = false;
    prepared = true;
}

// The game position from FEN, as "setboard" gives it, with an empty table.
inline void setUpGame(const char* fen) {
    prepareEngine();
    setPosition(fen);
    clearHashTable();
}

// Coordinate text of a move: e2e4, e7e8q.
inline std::string coordinates(Move move) {
    char text[MoveCoordinatesBytes];
    writeMoveCoordinates(move, text);
    return text;
}

inline std::vector<Move> legalMoveList(const Board& board) {
    Move list[MoveListCapacity];
    int count = legalMoves(board, list);
    return std::vector<Move>(list, list + count);
}

// The legal move of the game position written as `text`, or 0.
inline Move gameMoveFromText(const std::string& text) {
    for (Move move : legalMoveList(gameBoard())) {
        if (coordinates(move) == text) return move;
    }
    return 0;
}

}  // namespace searchTest
