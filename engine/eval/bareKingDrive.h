// The mop-up term of a forced mate against a bare king, shared by the Passive and Inert
// evaluations: drive the bare king to the edge, or to a corner of the bishop's colour.
#pragma once

#include "engine/position/board.h"

// The drive for `attacker`, from White's point of view. Answers false when the attacker's
// material cannot force the mate this way (same-coloured bishops only) or the bare king touches
// one of its pieces or its king (its pawns do not count); the full evaluation must run then.
bool bareKingDrive(const Board& board, int attacker, int& drive);
