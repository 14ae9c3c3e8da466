// Position set-up from FEN text, and the driver's entry for starting a game from a position.
#pragma once
#include "engine/search/searchContext.h"

constexpr const char* StartPositionText = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -";

// Builds the context's board from NUL-terminated FEN text; clears the whole context first.
// Never fails: unknown characters are skipped, missing fields keep their defaults.
void readFen(SearchContext& context, const char* text);
// Empties the game record, sets up the game board and resets caches and statistics.
void setPosition(const char* text);
