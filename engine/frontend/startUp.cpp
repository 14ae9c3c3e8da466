// The engine's start-up sequence.
#include "engine/frontend/startUp.h"

#include "engine/eval/evaluate.h"
#include "engine/position/tables.h"
#include "engine/search/transpositionTable.h"

void startUp(int hashsize) {
    buildPositionTables();  // the keys reseed randomSeed from the tick count once drawn
    allocateHashTable(hashsize);
    buildEvalTables();
}
