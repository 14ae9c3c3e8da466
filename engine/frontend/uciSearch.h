// "go" in UCI mode: a book move or a search of the game position with "info" lines, the
// commands read while it runs, and the final "info" and "bestmove".
#pragma once

constexpr int UciLineBytes = 16384;  // "position ... moves" carries the whole game

// The words after "go". Returns after "bestmove" (or "quit").
void runUciGo(const char* text);
// "quit" (or the end of input) has been read, by the loop or during a search.
bool uciQuitRequested();
void requestUciQuit();
