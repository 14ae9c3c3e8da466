// King safety and development: development while castling is possible, the shelter index and
// its penalty, the endgame king tables, the back rank and the king-attack score.
#pragma once
#include "engine/eval/active/material.h"
#include "engine/eval/active/pawnStructure.h"

// Development score of one colour (White's view).
int development(const Board& board, const PawnInfo& record, int colour);
// Middlegame only: fills material.shelter and material.kingRef; answers the shelter score.
int kingShelter(const Board& board, const PawnInfo& record, MaterialInfo& material);
// Endgame only: the king tables chosen by the wings that hold pawns (White's view).
int endgameKings(const Board& board, const MaterialInfo& material);
// Kings on their back rank: shut in by own pawns, own rook shut in by the king (White's view).
int backRank(const Board& board);
// Attack points of each side against the enemy king, scaled by the defender's shelter.
int kingAttack(const MaterialInfo& material, const int attackPoints[2]);
