// Endings with little material: which side can still win, the stalemate trap of a bare king,
// and the term that drives the kings in endings without pawns.
#pragma once
#include "engine/eval/active/material.h"

constexpr int WhiteCanWin = 1;
constexpr int BlackCanWin = 2;
constexpr int BothCanWin = WhiteCanWin | BlackCanWin;

// Both pieceMaterial values 12 or less: the can-win bits (allPawns must be set).
int lowMaterialCanWin(const Board& board, const MaterialInfo& material);
// The side to move has only its king, on an edge square, facing the enemy king two steps
// toward the centre, with every square beside it along the edge attacked.
bool isStalemateTrap(const Board& board, const MaterialInfo& material);
// Pawnless endings (White's view): the corner for king, bishop and knight, else the mop-up.
int pawnlessEnding(const Board& board, const MaterialInfo& material);
