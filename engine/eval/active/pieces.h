// Pieces: trapped bishops, and the walk over knights, bishops, rooks and queens that scores
// mobility, placement and files and collects attack points against the enemy king.
#pragma once
#include "engine/eval/active/material.h"
#include "engine/eval/active/pawnStructure.h"

// Trapped-bishop score (White's view).
int trappedBishops(const Board& board);
// Piece score (White's view); leaves each side's points against the enemy king in attackPoints.
// Needs material.shelter and material.kingRef from the king step.
int pieceTerms(const Board& board, const MaterialInfo& material, const PawnInfo& record,
               int attackPoints[2]);
