/*
 * Launches a child with posix_spawn and hands back its process id or the error number, without
 * waiting for the child to end.
 */
#include "platform/programStart.h"

#include <spawn.h>

#include <cerrno>

extern char** environ;

ProgramStart startProgram(const std::vector<std::string>& arguments) {
    if (arguments.empty()) return ProgramStart{-1, EINVAL};
    std::vector<char*> argv;
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    // posix_spawn finds the end of the vector by this null.
    argv.push_back(nullptr);
    pid_t pid = -1;
    int error = posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ);
    if (error != 0) return ProgramStart{-1, error};
    return ProgramStart{pid, 0};
}
