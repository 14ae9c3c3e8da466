// Rebuilds every incremental board field from `squares` and compares.
#include "engine/position/boardCheck.h"

#include <cstring>
#include <type_traits>

#include "engine/position/attacks.h"
#include "engine/position/keys.h"
#include "engine/position/placement.h"
#include "engine/position/tables.h"

// Recounts the position in one pass over the squares, accumulating bitboards, rotated boards,
// material and evaluation in local copies, then compares these with the stored fields and returns
// false at the first difference. The keys are composed from the board instead of in the loop. The
// board is only read, so the check can run between any two moves.
bool boardIsConsistent(const Board& board) {
    Bitboard bitboards[14] = {};
    Bitboard rotFiles = 0, rotA1H8 = 0, rotA8H1 = 0, rotPawns[2] = {};
    uint32_t materialSig = 0;
    int pieceCount[2] = {};
    int kings[2] = {0, 0};
    EvalFields eval{};
    EvalState evalState{};
    evalBoardCleared(eval, evalState);
    for (int s = 0; s < 64; ++s) {
        int piece = board.squares[s];
        if (piece == NoPiece) continue;
        int type = pieceType(piece), colour = pieceColour(piece);
        // Rejects an invalid piece code before its type is used to index the bitboards.
        if (type < Pawn || type > King) return false;
        bitboards[colour] |= squareBit[s];
        bitboards[boardIndex(type, colour)] |= squareBit[s];
        rotFiles |= rotMaskFiles[s];
        rotA1H8 |= rotMaskA1H8[s];
        rotA8H1 |= rotMaskA8H1[s];
        materialSig += materialStep(piece);
        if (type == Pawn) {
            rotPawns[colour] |= rotMaskFiles[s];
        } else if (type == King) {
            kings[colour] = s;
        } else {
            // Pawns and kings stay out of this count, matching what Board.pieceCount holds.
            pieceCount[colour]++;
        }
        evalPieceAdded(eval, evalState, piece, s);
    }

    if (std::memcmp(bitboards, board.bitboards, sizeof bitboards) != 0) return false;
    if (rotFiles != board.rotFiles || rotA1H8 != board.rotDiagA1H8 || rotA8H1 != board.rotDiagA8H1) return false;
    if (rotPawns[0] != board.rotPawns[0] || rotPawns[1] != board.rotPawns[1]) return false;
    if (composeKey(board) != board.key || composePawnKey(board) != board.pawnKey) return false;
    if (materialSig != board.materialSig) return false;
    if (pieceCount[0] != board.pieceCount[0] || pieceCount[1] != board.pieceCount[1]) return false;
    for (int colour = 0; colour < 2; ++colour) {
        // A side without a king has no square to compare, and the initial 0 in kings would
        // otherwise pass for a1.
        if ((bitboards[boardIndex(King, colour)] != 0) && kings[colour] != board.kingSquare[colour]) return false;
    }
    // An empty struct still has size 1 and may share its address with another member, so comparing
    // its byte would test unrelated data.
    if constexpr (!std::is_empty_v<EvalFields>) {
        if (std::memcmp(&eval, &board.eval, sizeof eval) != 0) return false;
    }
    if constexpr (!std::is_empty_v<EvalState>) {
        if (std::memcmp(&evalState, &board.state.eval, sizeof evalState) != 0) return false;
    }
    int us = board.sideToMove;
    // Runs last because isAttacked reads the stored bitboards, which have been verified by now.
    // The flag must be exactly 1 or 0.
    return board.state.inCheck == (isAttacked(board, board.kingSquare[us], us ^ 1) ? 1 : 0);
}
