// The driver: the six-state loop that keeps the game, reads the interface's lines, plays the
// engine's moves, ponders, and announces results; and the input entry the search polls.
#pragma once
#include <cstdint>

// Runs until the state is Quit, then stops the timer thread. argv[1..argc-1] are replayed as
// commands at every new game.
void commandLoop(int argc, char** argv);

// Reads one line into the game record's inputLine and interprets it; answers non-zero when a
// running search must stop. End of input or a failed read sets the state to Quit. A first line
// "uci" sets it to Quit too, and the loop then hands the run to the UCI loop.
int readCommand();

// For the search's periodic check: reads and interprets every line waiting, up to the first
// whose answer is non-zero; answers that, or 0. A broken standard input ends the process with
// exit code 1.
int pollInput();

// Called on a ponder hit: the opponent has just played the pondered move, so the draw rules
// are tested on its position here, as the loop tests them after every other move. Protocol
// version 2: a draw is claimed instead of a move (the state becomes GameOver).
void claimDrawOnPonderHit();

// The game was set up from the built-in start position, so the book knows its positions.
bool gameUsesBook();

// True while the loop is inside a search (thinking or pondering). The search then owns the
// game board, so take-backs asked for meanwhile wait in deferredTakeBacks until it unwinds.
extern bool searchRunning;
extern int32_t deferredTakeBacks;
