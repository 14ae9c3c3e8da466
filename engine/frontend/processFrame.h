// The engine process from start to end: command line, options, start-up tables, banner,
// timer thread, the command loop, and the exit.
#pragma once

// Runs the whole engine with the process's argument vector; ends the process.
[[noreturn]] void runEngine(int count, char** args);

// The processor count as NUMBER_OF_PROCESSORS gives it, or the online processors when the
// variable is not set; either way a value of more than two characters counts as 0.
int processorCount();
