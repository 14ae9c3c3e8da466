// The thinking record and the one thinking line printed after the engine's move.
#pragma once
#include "engine/position/types.h"

void updateThinkingRecord();
// Computes the continuation after the move just played and prints the line when "post" is on.
void printThinkingLine(Move played);
