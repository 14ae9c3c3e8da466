// The engine's opening-book probe: the tree walk along the game's moves, the weighted choice
// among the heaviest book moves, and the match against the game's legal moves.
#pragma once
#include <cstdio>

#include "engine/position/types.h"

constexpr int BookPlyLimit = 128;        // from this game ply on the book is not asked
constexpr int BookChoiceLimit = 7;       // heaviest moves that compete
constexpr int BookComputerChoiceLimit = 3;

// A book move for the position the game's moves lead to, matched against its legal moves; 0 for
// none. Against a computer only the three heaviest moves compete. Opens the book file at `path`
// afresh; steps randomSeed once whenever the reached node offers a move.
Move probeBook(const Move* gameMoves, int gamePly, const Move* legalList, int legalCount,
               bool computerOpponent, const char* path);

// The book file's name: "Quillon.dat" in the current directory for MP builds, beside the
// program's own file for SP builds.
const char* bookFilePath();

// The probe on an open file: walks along `gameMoves` and draws among the weighted records of
// the reached node. Answers the chosen record's move field, 0 for none.
uint16_t pickBookMove(std::FILE* file, const Move* gameMoves, int gamePly, int choiceLimit);

// The first legal move with the field's squares (a promotion: the queen promotion), or 0.
Move matchBookMove(uint16_t field, const Move* legalList, int legalCount);
