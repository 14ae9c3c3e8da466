// Shared helpers of the Active evaluation tests: start-up tables, positions from FEN,
// evaluation as at the start of a search from the position, and the colour-flipped FEN.
#pragma once
#include <string>

#include "engine/eval/active/evalTerms.h"
#include "engine/eval/active/material.h"
#include "engine/eval/active/pawnStructure.h"
#include "engine/eval/evaluate.h"
#include "engine/position/readFen.h"
#include "tests/engine/position/positionTestSupport.h"

namespace evalTest {

using positionTest::buildAllTables;
using positionTest::fenOf;

// A row of the hand-checked tables: a position, the value worked out for it, and how.
struct FenCase {
    const char* fen;
    int expected;
    const char* why;
};

// The one context the tests evaluate in; set up from FEN.
inline Position& testContext() {
    static Position context;
    return context;
}

inline Position& setUpFen(const std::string& fen) {
    buildAllTables();
    readFen(testContext(), fen.c_str());
    return testContext();
}

// Search-start state of a search from the context's position, the opponent a human or not.
inline void startSearchFrom(const Position& context, bool computer = false) {
    evalSearchStart(context.board.sideToMove, context.board.state.castling, computer);
}

inline EvalTerms termsOf(Position& context, bool computer = false) {
    startSearchFrom(context, computer);
    EvalTerms terms;
    evaluateTerms(context.board, terms);
    return terms;
}

inline EvalTerms termsOf(const std::string& fen, bool computer = false) {
    return termsOf(setUpFen(fen), computer);
}

// What the frame hands to the terms: the material record with allPawns and kingRef set, and the
// pawn record, for a position as a search from it sees it.
struct TermInputs {
    Position* context;
    MaterialInfo material;
    PawnInfo record;
};

inline TermInputs termInputsOf(const std::string& fen, bool computer = false) {
    Position& context = setUpFen(fen);
    startSearchFrom(context, computer);
    const Board& board = context.board;
    TermInputs inputs{&context, readMaterial(board.materialSig), {}};
    inputs.material.allPawns = piecesOf(board, Pawn, White) | piecesOf(board, Pawn, Black);
    inputs.material.kingRef[Black] = board.kingSquare[Black];
    inputs.material.kingRef[White] = board.kingSquare[White];
    analysePawnStructure(board, inputs.record, inputs.material);
    return inputs;
}

// The same position with the board mirrored top to bottom, colours and castling rights swapped
// and the other side to move.
inline std::string flippedFenOf(const Board& board) {
    Board flipped = board;
    for (int square = 0; square < 64; ++square) {
        int piece = board.squares[square ^ 56];
        flipped.squares[square] = uint8_t(piece ? piece ^ 8 : 0);
    }
    flipped.sideToMove = uint8_t(board.sideToMove ^ 1);
    int rights = board.state.castling;
    flipped.state.castling = uint8_t(((rights & 3) << 2) | (rights >> 2));
    if (board.state.epSquare != NoSquare) flipped.state.epSquare = int8_t(board.state.epSquare ^ 56);
    return fenOf(flipped);
}

}  // namespace evalTest
