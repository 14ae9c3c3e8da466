// A child program reached through two pipes: one feeds its standard input, the other carries
// its standard output and standard error together.
#pragma once

struct ChildProcess {
    int pid;        // 0 when there is no child
    int toChild;    // write end of the child's standard input, -1 when closed
    int fromChild;  // read end of the child's output, -1 when closed
    int endedFd;    // readable once the child has ended (pidfd), -1 when unavailable
};

// Starts argv[0] (searched along PATH when it holds no "/", else a path from our current
// directory) with argv as its arguments and directory (or the current one when null or empty)
// as its current directory. Our own pipe ends are not inherited by the child, and the signals
// this process ignores are restored to their defaults in it. Answers false, with nothing left
// open and errno telling why, when the program could not run; startError, when given, then
// receives the same reason (0 after a success).
bool startChildProcess(char* const* argv, const char* directory, ChildProcess* child, int* startError = nullptr);

// Closes the child's standard input: it reads the end of input from then on.
void closeChildInput(ChildProcess* child);

// Whether the child has ended (without collecting its status).
bool childHasEnded(const ChildProcess* child);
// How the ended child ended ("exit code 3", "signal 9 (Killed)"), without collecting it; an
// empty text while it runs.
void describeChildEnd(const ChildProcess* child, char* text, int capacity);

// Closes our pipe ends, waits up to waitMs (no limit when negative) for the child's end, kills
// it if it is still there, collects it, and clears the record. Answers the child's exit code,
// 128 + the number of the signal that ended it, or -1 when there was no child.
int endChildProcess(ChildProcess* child, int waitMs);
