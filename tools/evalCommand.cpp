// Temporary until the command is built.
#include <cstdio>

#include "tools/commands.h"

int evalCommand(int, char**) {
    std::fprintf(stderr, "eval: not available yet\n");
    return 2;
}
