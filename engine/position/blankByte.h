// What counts as a blank in every text the engine reads (FEN, commands, options).
#pragma once

// A byte whose value, read as a signed 8-bit number, is at most 32: blanks, control
// characters, the terminating zero and every byte from 0x80 to 0xFF.
inline bool isBlankByte(char c) { return static_cast<signed char>(c) <= 32; }
