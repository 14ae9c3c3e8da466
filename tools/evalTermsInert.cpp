// The Inert evaluation term by term, White's view, in 1/32 centipawn.
#include <cstdio>

#include "engine/eval/inert/inertEval.h"
#include "tools/evalTerms.h"

// Runs the evaluation once with a record to fill, then prints that record in order: path and
// material figures, the A and B pairs, and the totals. The last line is the evaluation's own
// return value.
int printEvalTerms(const Board& board) {
    InertTerms t;
    const int value = inertEvaluate(board, &t);
    std::printf("path            %s\n", t.exit == InertExit::BareKingMate ? "bare-king mate" : "full");
    std::printf("flags           0x%04x\n", t.flags);
    std::printf("phase           %6d\n", t.phase);
    std::printf("materialTable   %6d\n", t.materialValue);
    std::printf("material        %6d\n", t.material);
    std::printf("%-15s %6s %6s\n", "term", "A", "B");
    std::printf("%-15s %6d %6d\n", "pieceSquares", t.pieceSquares.a, t.pieceSquares.b);
    // Black's danger counts for White, hence black minus white: 40 against 25 prints 15. It has no
    // B part.
    std::printf("%-15s %6d %6d\n", "kingSafety", t.kingDanger[0] - t.kingDanger[1], 0);
    std::printf("%-15s %6d %6d\n", "patterns", t.patterns.a, t.patterns.b);
    std::printf("walk (halved at the end)\n");
    const struct {
        const char* name;
        WalkPair pair;
    } rows[] = {
        {"pawns", t.pawns}, {"knights", t.knights}, {"bishops", t.bishops},
        {"rooks", t.rooks}, {"queens", t.queens},   {"passers", t.passers},
    };
    for (const auto& row : rows) std::printf("%-15s %6d %6d\n", row.name, row.pair.a, row.pair.b);
    std::printf("kingDanger      black %d white %d\n", t.kingDanger[0], t.kingDanger[1]);
    if (t.bishopsHalved) std::printf("bishops of opposite colours: A and B halved\n");
    // These sums come from the evaluation itself and are not added up from the rows printed above.
    std::printf("%-15s %6d %6d\n", "sums", t.A, t.B);
    std::printf("whiteView       %6d\n", t.whiteView);
    std::printf("final           %6d\n", value);
    return 0;
}
