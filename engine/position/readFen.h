// Position set-up from FEN text.
#pragma once
#include "engine/position/position.h"

constexpr const char* StartPositionText = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -";

// Builds the board from NUL-terminated FEN text; clears the whole position (board and key
// history) first. Never fails: unknown characters are skipped, missing fields keep their defaults.
void readFen(Position& position, const char* text);
