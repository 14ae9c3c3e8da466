// The Passive evaluation term by term, White's view.
#include <cstdio>

#include "engine/eval/passive/passiveEval.h"
#include "tools/evalTerms.h"

// Evaluates the board once while collecting the terms, then lists each as a middlegame and endgame
// pair. Unlike the scale and final figures, which are printed as received, the two column sums are
// added up here while the rows are printed.
int printEvalTerms(const Board& board) {
    PassiveTerms t;
    const int value = passiveEvaluate(board, &t);
    const char* path = t.exit == PassiveExit::BareKingMate   ? "bare-king mate"
                       : t.exit == PassiveExit::ScaledToZero ? "scaled to zero"
                                                             : "full";
    std::printf("path            %s\n", path);
    std::printf("%-15s %6s %6s\n", "term", "mg", "eg");
    const struct {
        const char* name;
        PhasePair pair;
    } rows[] = {
        {"material", t.material}, {"pieceSquares", t.pieceSquares}, {"pawns", t.pawns},
        {"tempo", t.tempo},       {"patterns", t.patterns},         {"passers", t.passers},
        {"knights", t.knights},   {"bishops", t.bishops},           {"rooks", t.rooks},
        {"queens", t.queens},
    };
    // King safety is no pair in the table, so the middlegame sum starts from it and the endgame
    // sum from 0. Penalties of 50 for Black and 20 for White start it at 30, in White's favour.
    int mg = t.kingSafety[0] - t.kingSafety[1], eg = 0;
    for (const auto& row : rows) {
        std::printf("%-15s %6d %6d\n", row.name, row.pair.mg, row.pair.eg);
        // A term missing from the rows would be missing from the sums as well.
        mg += row.pair.mg;
        eg += row.pair.eg;
    }
    std::printf("%-15s %6d %6d\n", "kingSafety", t.kingSafety[0] - t.kingSafety[1], 0);
    std::printf("%-15s %6d %6d\n", "sums", mg, eg);
    std::printf("kingPenalty     black %d white %d\n", t.kingSafety[0], t.kingSafety[1]);
    std::printf("phase256        %6d\n", t.phase256);
    std::printf("interpolated    %6d\n", t.interpolated);
    std::printf("scale           black %d white %d (of 16)\n", t.scale[0], t.scale[1]);
    std::printf("whiteView       %6d\n", t.whiteView);
    std::printf("final           %6d\n", value);
    return 0;
}
