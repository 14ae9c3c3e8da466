// The developer tool's eval command: the static evaluation of one position as a search from it
// would see it first, and with --terms the Active evaluation term by term.
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/buildConfig.h"
#include "engine/eval/active/evalTerms.h"
#include "engine/eval/evaluate.h"
#include "engine/frontend/startUp.h"
#include "engine/position/readFen.h"
#include "tools/commands.h"
#include "tools/toolPosition.h"

namespace {

constexpr const char* EvalUsage = "usage: eval [--terms] FEN...\n";

void printTerms(const EvalTerms& terms) {
    const char* exitName = terms.exit == EvalExit::LowMaterialDraw ? "low-material draw"
                           : terms.exit == EvalExit::Pawnless      ? "pawnless"
                                                                   : "full";
    std::printf("path            %s\n", exitName);
    std::printf("canWin          %d%s\n", terms.canWin, terms.stalemateTrap ? " (stalemate trap)" : "");
    const struct {
        const char* name;
        int value;
    } rows[] = {
        {"material", terms.material},
        {"trade", terms.trade},
        {"pawnless", terms.pawnless},
        {"pawnStructure", terms.pawnStructure},
        {"passers", terms.passers},
        {"race", terms.race},
        {"majority", terms.majority},
        {"kingCutOff", terms.kingCutOff},
        {"spreadPassers", terms.spreadPassers},
        {"trappedBishops", terms.trappedBishops},
        {"developBlack", terms.developmentBlack},
        {"developWhite", terms.developmentWhite},
        {"shelter", terms.shelter},
        {"endgameKings", terms.endgameKings},
        {"backRank", terms.backRank},
        {"pieces", terms.pieces},
        {"kingAttack", terms.kingAttack},
        {"oppositeBishops", terms.oppositeBishops},
        {"canWinCut", terms.canWinCut},
    };
    for (const auto& row : rows) std::printf("%-15s %6d\n", row.name, row.value);
    std::printf("shelterIndex    black %d white %d\n", terms.shelterIndex[Black], terms.shelterIndex[White]);
    std::printf("attackPoints    black %d white %d\n", terms.attackPoints[Black], terms.attackPoints[White]);
    std::printf("whiteView       %6d\n", terms.whiteView);
    std::printf("final           %6d\n", terms.final);
}

}  // namespace

int evalCommand(int argc, char** argv) {
    const bool showTerms = argc > 0 && std::strcmp(argv[0], "--terms") == 0;
    const std::string fen = showTerms ? joinWords(argc - 1, argv + 1) : joinWords(argc, argv);
    if (isBlankText(fen)) {
        std::fprintf(stderr, "eval: missing FEN\n%s", EvalUsage);
        return 2;
    }
    if (showTerms && EvalStyle != Style::Active) {
        std::fprintf(stderr, "eval: --terms is available for the Active evaluation only\n");
        return 2;
    }

    startUp(ToolHashsize);
    static Position context;
    readFen(context, fen.c_str());
    if (const char* fault = kingFault(context.board)) {
        std::fprintf(stderr, "eval: bad FEN '%s': %s\n%s", fen.c_str(), fault, EvalUsage);
        return 2;
    }

    // As at the start of a search from this position, against an opponent not marked as a
    // computer.
    clearEvalCaches();
    const Board& board = context.board;
    if constexpr (EvalStyle == Style::Active) {
        evalSearchStart(board.sideToMove, board.state.castling, false);
        if (showTerms) {
            EvalTerms terms;
            evaluateTerms(context.board, terms);
            printTerms(terms);
            return 0;
        }
    }
    std::printf("%d\n", evaluate(context.board));
    return 0;
}
