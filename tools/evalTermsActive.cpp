// The Active evaluation term by term, White's view.
#include <cstdio>

#include "engine/eval/active/evalTerms.h"
#include "tools/evalTerms.h"

namespace {

// Prints a filled term record as aligned text: first the path the evaluation took, then one row
// per term, then the per-side figures and the totals. The entry point has evaluateTerms fill the
// record from the board and hands it on, so nothing is computed or summed here.
void printTerms(const EvalTerms& terms) {
    // Any exit other than the two named ones is shown as "full", so a new early exit needs its own
    // case here.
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
    // Names are padded to 15 characters and values to 6, matching the hand-spaced labels around
    // the table. A term appears only if it has a row above.
    for (const auto& row : rows) std::printf("%-15s %6d\n", row.name, row.value);
    std::printf("shelterIndex    black %d white %d\n", terms.shelterIndex[Black], terms.shelterIndex[White]);
    std::printf("attackPoints    black %d white %d\n", terms.attackPoints[Black], terms.attackPoints[White]);
    std::printf("whiteView       %6d\n", terms.whiteView);
    std::printf("final           %6d\n", terms.final);
}

}  // namespace

int printEvalTerms(const Board& board) {
    EvalTerms terms;
    evaluateTerms(board, terms);
    printTerms(terms);
    return 0;
}
