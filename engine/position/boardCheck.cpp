// Rebuilds every incremental board field from `squares` and compares.
#include "engine/position/boardCheck.h"

#include <cstring>
#include <type_traits>

#include "engine/position/attacks.h"
#include "engine/position/tables.h"

bool boardIsConsistent(const Board& board) {
    Bitboard bitboards[14] = {};
    Bitboard rotFiles = 0, rotA1H8 = 0, rotA8H1 = 0, rotPawns[2] = {};
    uint64_t key = 0, pawnKey = 0;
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
        if (type < Pawn || type > King) return false;
        bitboards[colour] |= squareBit[s];
        bitboards[boardIndex(type, colour)] |= squareBit[s];
        rotFiles |= rotMaskFiles[s];
        rotA1H8 |= rotMaskA1H8[s];
        rotA8H1 |= rotMaskA8H1[s];
        key ^= pieceKeys[piece][s];
        if (type == Pawn) {
            rotPawns[colour] |= rotMaskFiles[s];
            pawnKey ^= pieceKeys[piece][s];
            materialSig += uint32_t(1) << (colour * 16);
        } else if (type == King) {
            kings[colour] = s;
        } else {
            materialSig += (uint32_t(1) << (3 * type - 2)) << (colour * 16);
            pieceCount[colour]++;
        }
        evalPieceAdded(eval, evalState, piece, s);
    }
    for (int right = 0; right < 4; ++right) {
        if (board.state.castling >> right & 1) key ^= castleKeys[right];
    }
    if (board.state.epSquare != NoSquare) key ^= epKeys[fileOf(board.state.epSquare)];
    if (board.sideToMove == White) key ^= SideKey;

    if (std::memcmp(bitboards, board.bitboards, sizeof bitboards) != 0) return false;
    if (rotFiles != board.rotFiles || rotA1H8 != board.rotDiagA1H8 || rotA8H1 != board.rotDiagA8H1) return false;
    if (rotPawns[0] != board.rotPawns[0] || rotPawns[1] != board.rotPawns[1]) return false;
    if (key != board.key || pawnKey != board.pawnKey || materialSig != board.materialSig) return false;
    if (pieceCount[0] != board.pieceCount[0] || pieceCount[1] != board.pieceCount[1]) return false;
    for (int colour = 0; colour < 2; ++colour) {
        if ((bitboards[boardIndex(King, colour)] != 0) && kings[colour] != board.kingSquare[colour]) return false;
    }
    if constexpr (!std::is_empty_v<EvalFields>) {
        if (std::memcmp(&eval, &board.eval, sizeof eval) != 0) return false;
    }
    if constexpr (!std::is_empty_v<EvalState>) {
        if (std::memcmp(&evalState, &board.state.eval, sizeof evalState) != 0) return false;
    }
    int us = board.sideToMove;
    return board.state.inCheck == (isAttacked(board, board.kingSquare[us], us ^ 1) ? 1 : 0);
}
