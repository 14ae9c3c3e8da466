// The driver's game record and the search request-and-result record.
#include "engine/frontend/gameRecord.h"

GameRecord gameRecord;
SearchRecord searchRecord;
