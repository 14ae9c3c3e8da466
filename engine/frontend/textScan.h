// The byte rules every reader of input text shares: what counts as a blank, and the number
// reader used by the command interpreter and the start-up options.
#pragma once
#include <cstdint>

// A byte whose value, read as a signed 8-bit number, is at most 32: blanks, control
// characters, the terminating zero and every byte from 0x80 to 0xFF.
inline bool isBlankByte(char c) { return static_cast<signed char>(c) <= 32; }

// An optional minus sign, then decimal digits up to the first non-digit; no digits give 0.
// Built in 32-bit arithmetic, so overlong numbers wrap.
int32_t readNumber(const char* text);
