// The developer tool's eval command: the static evaluation of one position as a search from it
// would see it first, and with --terms the Active evaluation term by term.
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/buildConfig.h"
#include "engine/eval/active/evalTerms.h"
#include "engine/eval/evaluate.h"
#include "engine/frontend/gameRecord.h"
#include "engine/position/setPosition.h"
#include "engine/position/tables.h"
#include "tools/commands.h"

namespace {

constexpr const char* EvalUsage = "usage: eval [--terms] FEN...\n";

// Why the placement cannot be evaluated, or nullptr when it can: the evaluation needs one king
// of each colour.
const char* placementFault(const Board& board) {
    int kings[2] = {0, 0};
    for (int square = 0; square < 64; ++square) {
        int piece = board.squares[square];
        if (pieceType(piece) == King) ++kings[pieceColour(piece)];
    }
    if (kings[White] != 1) return "White needs exactly one king";
    if (kings[Black] != 1) return "Black needs exactly one king";
    return nullptr;
}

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
    bool showTerms = false;
    std::string fen;
    for (int i = 0; i < argc; ++i) {
        if (std::strcmp(argv[i], "--terms") == 0 && fen.empty()) {
            showTerms = true;
            continue;
        }
        if (!fen.empty()) fen += ' ';
        fen += argv[i];
    }
    if (fen.find_first_not_of(" \t\r\n") == std::string::npos) {
        std::fprintf(stderr, "eval: missing FEN\n%s", EvalUsage);
        return 2;
    }
    if (showTerms && EvalStyle != Style::Active) {
        std::fprintf(stderr, "eval: --terms is available for the Active evaluation only\n");
        return 2;
    }

    buildTables();
    buildKeys();
    buildCastling();
    buildEvalTables();
    static SearchContext context;
    readFen(context, fen.c_str());
    if (const char* fault = placementFault(context.board)) {
        std::fprintf(stderr, "eval: bad FEN '%s': %s\n%s", fen.c_str(), fault, EvalUsage);
        return 2;
    }

    // As at the start of a search from this position, against an opponent not marked as a
    // computer.
    clearEvalCaches();
    gameRecord.modeFlags &= uint8_t(~computerOpponent);
    const Board& board = context.board;
    if constexpr (EvalStyle == Style::Active) {
        evalSearchStart(board.sideToMove, board.state.castling);
        if (showTerms) {
            EvalTerms terms;
            evaluateTerms(context, terms);
            printTerms(terms);
            return 0;
        }
    }
    std::printf("%d\n", evaluate(context));
    return 0;
}
