// Replaying PGN games on the engine's own board and move generator, and scoring their lines.
#include "tools/bindwell/compileGames.h"

#include <memory>

#include "engine/frontend/startUp.h"
#include "engine/position/makeMove.h"
#include "engine/position/moveGen.h"
#include "engine/position/readFen.h"
#include "engine/position/tables.h"
#include "tools/bindwell/sanMove.h"

namespace {

// The replay board; the start position is set up once and copied in for every game.
struct Replay {
    Position context;
    Board start;
    UndoRecord undo;
    Move legal[MoveListCapacity];
};

Replay& replay() {
    static std::unique_ptr<Replay> state = [] {
        startUp(1);
        auto fresh = std::make_unique<Replay>();
        readFen(fresh->context, StartPositionText);
        fresh->start = fresh->context.board;
        return fresh;
    }();
    return *state;
}

// Plays the game's moves; fills `line` with its first plyLimit moves in book form. Answers
// false at the first move that matches no legal move.
bool replayGame(const PgnGame& game, int plyLimit, uint16_t* line) {
    Replay& state = replay();
    Board& board = state.context.board;
    board = state.start;
    for (int ply = 0; ply < game.moveCount; ++ply) {
        int count = legalMoves(board, state.legal);
        Move move = findTokenMove(board, state.legal, count, game.moves[ply]);
        if (!move) return false;
        if (ply < plyLimit) line[ply] = bookMoveOf(move);
        saveState(state.context, state.undo);
        makeMove(state.context, state.undo, move, -1);
    }
    return true;
}

// A draw, and a game without a known result (every line of an opening list), give both
// sides DrawPoints.
void pointsFor(PgnResult result, uint32_t& white, uint32_t& black) {
    white = result == PgnResult::WhiteWins ? WinPoints : result == PgnResult::BlackWins ? LossPoints : DrawPoints;
    black = result == PgnResult::BlackWins ? WinPoints : result == PgnResult::WhiteWins ? LossPoints : DrawPoints;
}

}  // namespace

void compileGames(PgnReader& reader, int plyLimit, BookTree& tree, CompileCounts& counts, CompileProgress progress) {
    auto game = std::make_unique<PgnGame>();
    uint16_t line[PgnMaxMoveTokens];
    while (readPgnGame(reader, *game)) {
        ++counts.gamesRead;
        if (progress && counts.gamesRead % ProgressEveryGames == 0) progress(reader, counts);
        if (game->startsElsewhere || game->otherVariant) {
            ++counts.setUpOrVariant;
        } else if (game->hasNullMove) {
            ++counts.illegalMove;
        } else if (game->moveCount == 0) {
            ++counts.withoutMoves;
        } else if (!replayGame(*game, plyLimit, line)) {
            ++counts.illegalMove;
        } else {
            uint32_t white;
            uint32_t black;
            pointsFor(game->result, white, black);
            addBookLine(tree, line, game->moveCount < plyLimit ? game->moveCount : plyLimit, white, black);
            ++counts.gamesUsed;
        }
    }
}
