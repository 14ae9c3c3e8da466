// Helpers shared by the Passive and Inert evaluation tests: positions from FEN with the tables
// built and the caches empty, and the colour-flipped position.
#pragma once
#include <algorithm>
#include <string>

#include "engine/eval/evaluate.h"
#include "tests/engine/position/positionTestSupport.h"

namespace styleTest {

// The board of `fen`, as a new game from it sees it (caches emptied).
inline const Board& boardOf(const std::string& fen) {
    const Board& board = positionTest::setUpBoard(fen.c_str());
    clearEvalCaches();
    return board;
}

inline int evaluateFen(const std::string& fen) { return evaluate(boardOf(fen)); }

// The same position mirrored top to bottom, colours and castling rights swapped, the other side
// to move.
inline std::string flippedFen(const std::string& fen) {
    static Position reader;  // not the scratch contexts: callers may be walking one
    positionTest::buildAllTables();
    readFen(reader, fen.c_str());
    const Board& original = reader.board;
    Board flipped = original;
    for (int square = 0; square < 64; ++square) {
        const int piece = original.squares[square ^ 56];
        flipped.squares[square] = uint8_t(piece ? piece ^ 8 : 0);
    }
    flipped.sideToMove = uint8_t(original.sideToMove ^ 1);
    const int rights = original.state.castling;
    flipped.state.castling = uint8_t(((rights & 3) << 2) | (rights >> 2));
    if (original.state.epSquare != NoSquare) flipped.state.epSquare = int8_t(original.state.epSquare ^ 56);
    return positionTest::fenOf(flipped);
}

// Calls `visit(original, flipped, fen)` at every node of the tree positions down to depth 2,
// with the colour-flipped board beside the node's own.
template <typename Visit>
void forEachFlippedNode(const Visit& visit) {
    for (const positionTest::TreePosition& tree : positionTest::treePositions) {
        Position& context = positionTest::setUpContext(tree.fen);
        positionTest::forEachNode(context, std::min(tree.depth, 2), [&](Position& node) {
            const std::string fen = positionTest::fenOf(node.board);
            static Position flipped;
            readFen(flipped, flippedFen(fen).c_str());
            visit(node.board, flipped.board, fen);
        });
    }
}

}  // namespace styleTest
