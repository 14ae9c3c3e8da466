// The number readers used by the command interpreter and the start-up options; blanks are the
// position layer's isBlankByte.
#pragma once
#include <cstdint>

#include "engine/position/blankByte.h"

// An optional minus sign, then decimal digits up to the first non-digit; no digits give 0.
// Built in 32-bit arithmetic, so overlong numbers wrap.
int32_t readNumber(const char* text);
// Seconds with an optional decimal fraction, as protocol version 2 sends times ("0.5", "10",
// ".25"), in milliseconds; digits past the third decimal are dropped. A minus sign or no
// digits give 0; a value beyond a year of milliseconds is held there.
int64_t readMilliseconds(const char* text);
