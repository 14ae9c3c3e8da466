// The Inert evaluation's tables that tools/inertTables/generateInertTables writes.
#pragma once
#include <cstdint>

#include "engine/eval/inert/materialFormula.h"

// Imbalance correction of each piece combination (pieceMixIndex).
extern const int16_t pieceMix[PieceMixSize];
// Combinations with a stored value (exceptionWord layout), sorted by bits 0-5.
extern const uint32_t materialExceptions[MaterialExceptionCount];
// First and last row of each (white queens, black queens, white rooks, black rooks) group.
extern const int16_t materialExceptionGroups[36][2];
// Shelter rows; a pattern takes the last row that matches it.
extern const ShelterPattern shelterPatterns[ShelterPatternCount];
