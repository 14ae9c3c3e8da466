// Temporary until the command is built.
#include <cstdio>

#include "tools/commands.h"

int perftCommand(int, char**) {
    std::fprintf(stderr, "perft: not available yet\n");
    return 2;
}
