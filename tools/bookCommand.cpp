// Temporary until the command is built.
#include <cstdio>

#include "tools/commands.h"

int bookCommand(int, char**) {
    std::fprintf(stderr, "book: not available yet\n");
    return 2;
}
