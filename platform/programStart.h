// Starting another program with an argument vector: no shell, so every argument arrives whole.
#pragma once
#include <string>
#include <sys/types.h>
#include <vector>

using ProgramId = pid_t;  // a started program's process id

struct ProgramStart {
    ProgramId pid;  // the child's id when started, else -1
    int error;  // errno of the failed start, else 0
};

// arguments[0] is the program's path; the child inherits the standard streams and environment.
ProgramStart startProgram(const std::vector<std::string>& arguments);
