// The number reader used by the command interpreter and the start-up options; blanks are the
// position layer's isBlankByte.
#pragma once
#include <cstdint>

#include "engine/position/blankByte.h"

// An optional minus sign, then decimal digits up to the first non-digit; no digits give 0.
// Built in 32-bit arithmetic, so overlong numbers wrap.
int32_t readNumber(const char* text);
