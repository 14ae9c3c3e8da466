// Passed pawns with kings and pieces on the board: support, blockade and connected passers,
// the pawn race against a side without pieces, and the two pawn-ending terms.
#pragma once
#include "engine/eval/active/material.h"
#include "engine/eval/active/pawnStructure.h"

// Passed-pawn score (White's view); called when either colour has a passed file.
int passerTerms(const Board& board, const MaterialInfo& material, const PawnInfo& record);
// Race score (White's view); called when a side without pieces faces a passed file.
int pawnRace(const Board& board, const PawnInfo& record, const MaterialInfo& material);
// Both sides without pieces: a king standing between the enemy king and all of its pawns.
int kingCutOff(const Board& board, const PawnInfo& record);
// Not both sides without pieces: passers spread wide against a side without pieces.
int spreadPassers(const PawnInfo& record, const MaterialInfo& material);
