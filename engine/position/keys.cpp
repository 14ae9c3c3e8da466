// The keys composed from scratch.
#include "engine/position/keys.h"

#include "engine/position/tables.h"

// Each key is the XOR of one table entry per board feature, so a second XOR of the same entry
// removes it; the two predicting functions rely on this to adjust board.key without a rescan.
uint64_t composeKey(const Board& board) {
    uint64_t key = 0;
    for (int square = 0; square < 64; ++square)
        if (board.squares[square] != NoPiece) key ^= pieceKeys[board.squares[square]][square];
    for (int right = 0; right < 4; ++right)
        if (board.state.castling & (1 << right)) key ^= castleKeys[right];
    // Only the file counts: squares 20 and 44 both use epKeys[4].
    if (board.state.epSquare != NoSquare) key ^= epKeys[fileOf(board.state.epSquare)];
    if (board.sideToMove == White) key ^= SideKey;
    return key;
}

uint64_t composePawnKey(const Board& board) {
    uint64_t key = 0;
    for (int square = 0; square < 64; ++square)
        if (pieceType(board.squares[square]) == Pawn) key ^= pieceKeys[board.squares[square]][square];
    return key;
}

// A promotion is still hashed as a pawn on `to`, and castling leaves the rook's entries unchanged,
// so makeMove can reach a different key.
uint64_t keyAfterMove(const Board& board, Move move) {
    const int from = moveFrom(move), to = moveTo(move);
    const int mover = board.squares[from];
    // An empty square's key is 0.
    return board.key ^ pieceKeys[mover][from] ^ pieceKeys[mover][to] ^ pieceKeys[board.squares[to]][to] ^
           SideKey;
}

uint64_t keyAfterNull(const Board& board) {
    const int ep = board.state.epSquare;
    return board.key ^ SideKey ^ (ep != NoSquare ? epKeys[fileOf(ep)] : 0);
}
