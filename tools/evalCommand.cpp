// The developer tool's eval command: the static evaluation of one position as a search from it
// would see it first, and with --terms the build's evaluation term by term.
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/buildConfig.h"
#include "engine/eval/evaluate.h"
#include "engine/frontend/startUp.h"
#include "engine/position/playablePosition.h"
#include "engine/position/readFen.h"
#include "tools/commands.h"
#include "tools/evalTerms.h"
#include "tools/toolPosition.h"

namespace {

constexpr const char* EvalUsage = "usage: eval [--terms] FEN...\n";

}  // namespace

int evalCommand(int argc, char** argv) {
    const bool showTerms = argc > 0 && std::strcmp(argv[0], "--terms") == 0;
    const std::string fen = showTerms ? joinWords(argc - 1, argv + 1) : joinWords(argc, argv);
    if (isBlankText(fen)) {
        std::fprintf(stderr, "eval: missing FEN\n%s", EvalUsage);
        return 2;
    }

    startUp(ToolHashsize);
    static Position context;
    readFen(context, fen.c_str());
    const char* fault = kingFault(context.board);
    if (!fault) fault = impossibleMaterialReason(context.board);
    if (fault) {
        std::fprintf(stderr, "eval: bad FEN '%s': %s\n%s", fen.c_str(), fault, EvalUsage);
        return 2;
    }

    // As at the start of a search from this position, against an opponent not marked as a
    // computer.
    clearEvalCaches();
    const Board& board = context.board;
    if constexpr (EvalStyle == Style::Active) evalSearchStart(board.sideToMove, board.state.castling, false);
    if (showTerms) return printEvalTerms(board);
    std::printf("%d\n", evaluate(context.board));
    return 0;
}
