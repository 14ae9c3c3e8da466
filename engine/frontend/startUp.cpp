// The engine's start-up sequence.
#include "engine/frontend/startUp.h"

#include "engine/eval/evaluate.h"
#include "engine/position/tables.h"
#include "engine/search/transpositionTable.h"

void startUp(int hashsize) {
    buildTables();
    buildKeys();  // reseeds randomSeed from the tick count after drawing the keys
    allocateHashTable(hashsize);
    buildCastling();
    buildEvalTables();
}
