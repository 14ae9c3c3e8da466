// The driver's set-up of a new game position.
#include "engine/frontend/setPosition.h"

#include "engine/eval/evaluate.h"
#include "engine/frontend/gameRecord.h"
#include "engine/position/readFen.h"
#include "engine/search/rootResult.h"
#include "engine/search/searchContext.h"
#include "engine/search/transpositionTable.h"

void setPosition(const char* text) {
    gameRecord.gamePly = 0;
    readFen(gameContext(), text);
    clearSearchStatistics(gameContext());
    rootBestScore = 0;
    // Entries stored by searches of the previous game must not be found by the new one, so the
    // table and the evaluation caches are both emptied.
    resetHash();
    clearEvalCaches();
}
