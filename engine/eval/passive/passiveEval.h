// The Passive evaluation's parts, as its frame and the developer tool call them.
#pragma once
#include "engine/eval/passive/materialTable.h"
#include "engine/eval/passive/passiveTerms.h"
#include "engine/position/board.h"

void buildPassivePst();

// Static evaluation, side to move's view, without the evaluation cache or the fifty-move scaling;
// fills `terms` when given.
int passiveEvaluate(const Board& board, PassiveTerms* terms);

// Endgame recognisers: lower the scale of each colour (of 16) where the material table's flags or
// a known single-pawn ending call for it (a drawn known ending leaves both scales at 1 at most).
void applyEndgameRecognisers(const Board& board, const PassiveMaterial& material, int scale[2]);

// ---- the frame's parts ----

struct PassivePawns;

// Knights, bishops, rooks and queens, White's view; `pawnReach`, the squares each colour's pawns
// attack, bounds mobility.
void addPieceTerms(const Board& board, const Bitboard pawnReach[2], PassiveTerms& terms);
// Trapped bishops, blocked bishops and rooks shut in by their king, White's view.
PhasePair patternTerms(const Board& board);
// Passed pawns of both colours, White's view.
PhasePair passedPawnTerms(const Board& board, const PassivePawns& pawns);
// Opening penalty of `colour`'s king: shelter, storm and attack.
int kingSafetyPenalty(const Board& board, const PassiveMaterial& material, int colour);
// Start-up square sets of the king-safety terms.
void buildKingZones();
