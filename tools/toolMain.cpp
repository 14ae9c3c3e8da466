// quillon-tool-<style>: perft, evaluation, bench and book inspection with the engine's own code.
#include <cstdio>
#include <cstring>

#include "engine/buildConfig.h"
#include "platform/fasterBuild.h"
#include "tools/commands.h"

namespace {

// Dispatches the word after the program name through a table of handlers, and the chosen handler's
// return value becomes the exit status. Handlers see only what follows the command word, so their
// argv[0] is their first operand.
struct ToolCommand {
    const char* name;
    int (*run)(int argc, char** argv);
    const char* usage;
};

// Both the dispatch loop and the usage listing walk this table, so one new row adds a command to
// both.
const ToolCommand toolCommands[] = {
    {"perft", perftCommand, "perft DEPTH FEN...     leaf counts per root move, then 'nodes N'"},
    {"eval", evalCommand, "eval [--terms] FEN...  static evaluation, side to move's view"},
    {"bench", benchCommand, "bench [DEPTH]          fixed-depth search of the bench positions"},
    {"book", bookCommand, "book FILE [MOVES...] | book check FILE"},
};

void printUsage(const char* program) {
    std::fprintf(stderr, "usage: %s COMMAND ARGS...\n", program);
    for (const ToolCommand& command : toolCommands) std::fprintf(stderr, "  %s\n", command.usage);
}

}  // namespace

int main(int argc, char** argv) {
    if constexpr (!FasterBuildProgram) startFasterBuild(argv);
    // argc is tested first because argv[1] is null when no command is given, and strcmp must not
    // receive null.
    if (argc < 2 || std::strcmp(argv[1], "--help") == 0) {
        printUsage(argv[0]);
        return argc < 2 ? 2 : 0;
    }
    for (const ToolCommand& command : toolCommands) {
        // For "perft 3 FEN" typed as three words, argc is 4 and the handler gets 2, with "3"
        // first.
        if (std::strcmp(argv[1], command.name) == 0) return command.run(argc - 2, argv + 2);
    }
    std::fprintf(stderr, "%s: unknown command '%s'\n", argv[0], argv[1]);
    printUsage(argv[0]);
    return 2;
}
