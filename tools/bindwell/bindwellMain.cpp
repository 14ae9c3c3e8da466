// Bindwell, the book compiler: reads a PGN file and writes an opening book.
// Command line: Bindwell [-N] [-oOUTPUT] PGNFILE  (ply limit N of 1..99).
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "platform/console.h"
#include "tools/bindwell/bookWriter.h"
#include "tools/bindwell/compileGames.h"

namespace {

constexpr int ExitUsage = 2;
constexpr int ExitInput = 1;
constexpr int ExitOutput = 3;
constexpr int DefaultPlyLimit = 50;
constexpr int MaxPlyLimit = 99;
constexpr long ProgressMinBytes = 4L << 20;  // smaller inputs finish before progress helps

const char* const usageText =
    "usage: Bindwell [-N] [-oOUTPUT] PGNFILE\n"
    "  Compiles the games of PGNFILE into an opening book.\n"
    "  -N        ply limit, 1..99: the first N plies of each game enter the book (default 50)\n"
    "  -oOUTPUT  the book file to write (default Quillon.dat); replaced only when complete\n"
    "  --help    this text\n"
    "Games that start from a set-up position, are of another variant or contain a move that\n"
    "is not legal are skipped and counted. A move scores 2 for a win, 1 for a draw or an\n"
    "unknown result and 0 for a loss of the side that made it; its weight is that sum.\n"
    "Exit codes: 0 book written, 1 input unreadable or without usable games, 2 bad command\n"
    "line, 3 output not writable.\n";

struct Options {
    int plyLimit = DefaultPlyLimit;
    const char* output = BookFileName;
    const char* input = nullptr;
};

int usageError(const char* message, const char* argument) {
    std::fprintf(stderr, "Bindwell: %s%s\n", message, argument);
    std::fprintf(stderr, "usage: Bindwell [-N] [-oOUTPUT] PGNFILE (Bindwell --help for more)\n");
    return ExitUsage;
}

// Answers 0 when the options are good, -1 after --help, else the exit code.
int parseOptions(int argc, char** argv, Options& options) {
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const char* argument = argv[i];
        if (!optionsEnded && argument[0] == '-' && argument[1] != 0) {
            if (std::strcmp(argument, "--help") == 0 || std::strcmp(argument, "-h") == 0) {
                std::fputs(usageText, stdout);
                return -1;
            }
            if (std::strcmp(argument, "--") == 0) {
                optionsEnded = true;
                continue;
            }
            if (argument[1] == 'o') {
                if (argument[2] == 0) return usageError("missing file name after -o", "");
                options.output = argument + 2;
                continue;
            }
            if (argument[1] >= '0' && argument[1] <= '9') {
                char* end = nullptr;
                errno = 0;
                long plies = std::strtol(argument + 1, &end, 10);
                if (*end != 0 || errno != 0 || plies < 1 || plies > MaxPlyLimit)
                    return usageError("the ply limit must be a number from 1 to 99: ", argument);
                options.plyLimit = int(plies);
                continue;
            }
            return usageError("unknown option ", argument);
        }
        if (options.input) return usageError("more than one input file: ", argument);
        options.input = argument;
    }
    if (!options.input) return usageError("no input PGN file given", "");
    // Writing the book over its own input would destroy the games.
    std::error_code error;
    if (std::filesystem::equivalent(options.input, options.output, error))
        return usageError("the output file is the input file: ", options.output);
    return 0;
}

long fileBytes(std::FILE* file) {
    if (std::fseek(file, 0, SEEK_END) != 0) return -1;
    long bytes = std::ftell(file);
    std::rewind(file);
    return bytes;
}

long progressTotalBytes = 0;

void showProgress(const PgnReader& reader, const CompileCounts& counts) {
    std::fprintf(stderr, "\rBindwell: %llu games read, %d%%", (unsigned long long)counts.gamesRead,
                 int(reader.bytesRead * 100 / uint64_t(progressTotalBytes)));
    std::fflush(stderr);
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    int parsed = parseOptions(argc, argv, options);
    if (parsed != 0) return parsed < 0 ? 0 : parsed;

    std::FILE* input = std::fopen(options.input, "rb");
    if (!input) {
        std::fprintf(stderr, "Bindwell: cannot read %s: %s\n", options.input, std::strerror(errno));
        return ExitInput;
    }
    long bytes = fileBytes(input);
    bool showsProgress = bytes >= ProgressMinBytes && stderrIsConsole();
    progressTotalBytes = bytes;

    static PgnReader reader;
    startPgnReader(reader, input);
    BookTree tree;
    startBookTree(tree);
    CompileCounts counts{};
    compileGames(reader, options.plyLimit, tree, counts, showsProgress ? showProgress : nullptr);
    if (showsProgress) std::fputc('\n', stderr);
    bool readFailed = reader.readFailed;
    int readErrno = errno;
    std::fclose(input);
    if (readFailed) {
        std::fprintf(stderr, "Bindwell: cannot read %s: %s\n", options.input, std::strerror(readErrno));
        return ExitInput;
    }
    if (counts.gamesUsed == 0) {
        std::fprintf(stderr, "Bindwell: no usable games in %s (%llu read); %s left as it was\n", options.input,
                     (unsigned long long)counts.gamesRead, options.output);
        return ExitInput;
    }

    BookLayout layout;
    layOutBook(tree, layout);
#ifdef SIGXFSZ
    // A file-size limit must fail the write, which cleans up, rather than kill the process.
    std::signal(SIGXFSZ, SIG_IGN);
#endif
    std::string error;
    if (!writeBookFile(options.output, layout, error)) {
        std::fprintf(stderr, "Bindwell: %s\n", error.c_str());
        return ExitOutput;
    }
    uint64_t skipped = counts.gamesRead - counts.gamesUsed;
    std::printf("Bindwell: %llu games read, %llu used, %llu skipped (%llu illegal move, %llu set-up or variant, "
                "%llu without moves); %llu positions, %zu records written to %s",
                (unsigned long long)counts.gamesRead, (unsigned long long)counts.gamesUsed, (unsigned long long)skipped,
                (unsigned long long)counts.illegalMove, (unsigned long long)counts.setUpOrVariant,
                (unsigned long long)counts.withoutMoves, (unsigned long long)layout.positions,
                layout.records.size() - 1, options.output);
    if (layout.minimumGames > 1) std::printf(" (moves played fewer than %u times left out)", layout.minimumGames);
    std::printf("\n");
    return 0;
}
