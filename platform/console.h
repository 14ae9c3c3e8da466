// Standard input and output as the engine sees them: unbuffered reads and writes on the
// process's descriptors 0 and 1.
#pragma once
#include <cstdint>

// Console set-up: the interface's interrupt signal (sent to engines that do not refuse it)
// and a reader that has gone away must not end the engine; both become no-ops.
void prepareConsole();
bool stdinIsConsole();                      // standard input is a terminal
bool stderrIsConsole();                     // standard error is a terminal
int readInput(char* buffer, int capacity);  // bytes read; 0 at end of input; -1 on error
bool writeOutput(const char* text, int length);
// Input poll: >0 input waiting (pipe/file: bytes; terminal: a line), 0 none, -1 broken.
int inputWaiting();
// Blocks until standard input has something to read (or has ended or broken), at most
// `timeoutMs`; answers false when the time ran out first.
bool waitForInput(uint32_t timeoutMs);
