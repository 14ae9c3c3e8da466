// The search-start state of the Active evaluation: written by evalSearchStart while no search
// thread runs, read by every evaluation of that search. All zero before the first search.
#pragma once
#include <cstdint>

extern int rootSide;      // side to move at the root of the current search
extern int rootCastling;  // castling rights at the root
// King-shelter penalty by index: in full for rootSide, about 60 % for the other colour.
extern int32_t shelterPenalty[2][64];

// The "opponent is a computer" flag as it stood when the search started: the interpreter may
// change the driver's flag while search threads evaluate.
bool isComputerOpponent();
