// Replaying PGN games on the engine's own board and move generator, and scoring their lines.
#include "tools/bindwell/compileGames.h"

#include <memory>

#include "engine/frontend/startUp.h"
#include "engine/position/makeMove.h"
#include "engine/position/readFen.h"
#include "engine/position/tables.h"
#include "tools/bindwell/sanMove.h"

namespace {

// The replay board; the start position is set up once and copied in for every game.
struct Replay {
    Position context;
    Board start;
    UndoRecord undo;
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

// Plays the game's moves, up to the ply limit with checkToLimit, else all of them; fills
// `line` with its book line and sets `lineLength`. Answers the index of the first move that
// matches no legal move, with `match` saying why, or -1.
int replayGame(const PgnGame& game, const CompileSettings& settings, uint16_t* line, int& lineLength,
               TokenMatch& match) {
    Replay& state = replay();
    Board& board = state.context.board;
    board = state.start;
    int checked = settings.checkToLimit && settings.plyLimit < game.moveCount ? settings.plyLimit : game.moveCount;
    lineLength = game.moveCount < settings.plyLimit ? game.moveCount : settings.plyLimit;
    for (int ply = 0; ply < checked; ++ply) {
        Move move = findGameMove(board, game.moves[ply], &match);
        if (!move) return ply;
        if (ply < lineLength) {
            line[ply] = bookMoveOf(move);
            // What follows an under-promotion would join the line of the queen promotion.
            if (movePromotion(move) && movePromotion(move) != Queen) lineLength = ply;
        }
        saveState(state.context, state.undo);
        makeMove(state.context, state.undo, move, -1);
    }
    return -1;
}

// A draw, and a game without a known result (every line of an opening list), give both
// sides DrawPoints.
void pointsFor(PgnResult result, uint32_t& white, uint32_t& black) {
    white = result == PgnResult::WhiteWins ? WinPoints : result == PgnResult::BlackWins ? LossPoints : DrawPoints;
    black = result == PgnResult::BlackWins ? WinPoints : result == PgnResult::WhiteWins ? LossPoints : DrawPoints;
}

}  // namespace

std::string describeSkippedGame(const SkippedGame& skipped) {
    std::string move;
    if (skipped.ply >= 0) move = std::to_string(skipped.ply / 2 + 1) + (skipped.ply % 2 ? "..." : ".") + skipped.move;
    std::string what;
    switch (skipped.reason) {
        case SkipReason::SetUp: what = "a game from a set-up position (FEN tag)"; break;
        case SkipReason::Variant: what = std::string("a game of another variant (Variant \"") + skipped.variant + "\")"; break;
        case SkipReason::NoMoves: what = "a game without moves"; break;
        case SkipReason::UnclosedComment: what = "the comment '{' opened here is never closed"; break;
        case SkipReason::UnclosedVariation: what = "the variation '(' opened here is never closed"; break;
        case SkipReason::NullMove: what = move + " is a null move"; break;
        case SkipReason::NotAMove: what = move + " is not a move"; break;
        case SkipReason::NoLegalMove: what = move + " is not a legal move"; break;
        case SkipReason::AmbiguousMove: what = move + " is ambiguous"; break;
    }
    return "game " + std::to_string(skipped.game) + ", line " + std::to_string(skipped.line) + ": " + what;
}

void compileGames(PgnReader& reader, const CompileSettings& settings, BookTree& tree, CompileCounts& counts,
                  CompileProgress progress, SkipReport report) {
    auto game = std::make_unique<PgnGame>();
    uint16_t line[PgnMaxMoveTokens];
    while (readPgnGame(reader, *game)) {
        ++counts.gamesRead;
        if (progress && counts.gamesRead % ProgressEveryGames == 0) progress(reader, counts);
        SkippedGame skipped{counts.gamesRead, game->firstLine, SkipReason::NoMoves, -1, "", game->variant};
        uint64_t* count = nullptr;
        int lineLength = 0;
        TokenMatch match = TokenMatch::Found;
        int bad = -1;
        if (game->defect != PgnDefect::None) {
            count = &counts.unclosed;
            skipped.reason = game->defect == PgnDefect::UnclosedComment ? SkipReason::UnclosedComment
                                                                         : SkipReason::UnclosedVariation;
            skipped.line = game->defectLine;
        } else if (game->startsElsewhere || game->otherVariant) {
            count = &counts.setUpOrVariant;
            skipped.reason = game->startsElsewhere ? SkipReason::SetUp : SkipReason::Variant;
        } else if (game->moveCount == 0) {
            count = &counts.withoutMoves;
        } else if ((bad = replayGame(*game, settings, line, lineLength, match)) >= 0) {
            count = &counts.illegalMove;
            skipped.reason = bad == game->nullMoveAt          ? SkipReason::NullMove
                             : match == TokenMatch::NotAMove  ? SkipReason::NotAMove
                             : match == TokenMatch::Ambiguous ? SkipReason::AmbiguousMove
                                                              : SkipReason::NoLegalMove;
            skipped.line = game->moveLines[bad];
            skipped.ply = bad;
            skipped.move = game->moves[bad];
        }
        if (count) {
            ++*count;
            if (report) report(skipped);
            continue;
        }
        uint32_t white;
        uint32_t black;
        pointsFor(game->result, white, black);
        addBookLine(tree, line, lineLength, white, black);
        ++counts.gamesUsed;
    }
}
