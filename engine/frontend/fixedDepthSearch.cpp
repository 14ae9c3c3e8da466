// Fixed-depth search of the game position for the bench and the tests.
#include "engine/frontend/fixedDepthSearch.h"

#include "engine/frontend/gameRecord.h"
#include "engine/frontend/timeControl.h"
#include "engine/search/iterate.h"

uint64_t searchFixedDepth(int depth) {
    bool polls = searchPollsInput;
    searchPollsInput = false;
    gameRecord.maxDepth = depth + 1;  // iterations run while depth < maxDepth
    gameRecord.fixedMoveTime = NoFixedMoveTime;
    think(0);  // pondering mode: no time limit applies
    searchPollsInput = polls;
    return lastSearchNodes;
}
