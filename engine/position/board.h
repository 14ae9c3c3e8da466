// The Board (the placement and state part of a Position) and the undo record of make and unmake.
#pragma once
#include "engine/position/evalFields.h"
#include "engine/position/types.h"

// Bytes that the undo record saves and restores as one unit.
struct StateBlock {
    int16_t halfmoveClock;  // plies since the last capture, pawn move or null move
    int8_t epSquare;        // square passed by a double step when a capture is possible, else -1
    int8_t captureSquare;   // to-square of the move just made if it captured, else -1
    uint8_t inCheck;        // 1 when the side to move is in check
    uint8_t castling;       // rights: 1 K, 2 Q, 4 k, 8 q
    uint8_t capturedPiece;  // code taken by the move just made, 0 if none
    [[no_unique_address]] EvalState eval;  // Passive: gamePhase
};

struct Board {
    Bitboard bitboards[14];  // 0/1 colour occupancy, then boardIndex(type, colour)
    Bitboard rotDiagA1H8;
    Bitboard rotDiagA8H1;
    Bitboard rotFiles;
    Bitboard rotPawns[2];    // each colour's pawns in the file-major layout
    uint64_t key;
    uint64_t pawnKey;
    [[no_unique_address]] EvalFields eval;
    uint32_t materialSig;    // black count in the low half, white in the high half
    StateBlock state;
    int8_t pieceCount[2];    // knights, bishops, rooks and queens per colour
    int8_t kingSquare[2];
    int16_t positionIndex;   // positions since set-up; indexes the key history
    uint8_t sideToMove;
    uint8_t ply;
    uint8_t squares[64];
    uint64_t nodes;          // moves made on this board
};

// What unmake cannot play back: the state block as it stood before the move (the key comes from
// the key history).
struct UndoRecord {
    StateBlock state;
};

// Colour occupancy and type boards by name.
inline Bitboard occupied(const Board& board) { return board.bitboards[0] | board.bitboards[1]; }
inline Bitboard piecesOf(const Board& board, int colour) { return board.bitboards[colour]; }
inline Bitboard piecesOf(const Board& board, int type, int colour) {
    return board.bitboards[boardIndex(type, colour)];
}
