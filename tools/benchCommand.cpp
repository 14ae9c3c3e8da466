// Temporary until the command is built.
#include <cstdio>

#include "tools/commands.h"

int benchCommand(int, char**) {
    std::fprintf(stderr, "bench: not available yet\n");
    return 2;
}
