// Bindwell, the book compiler: reads a PGN file and writes an opening book.
// Command line: Bindwell [-N] [-oOUTPUT] [--min-games=N] [--check-to-limit] PGNFILE
// (ply limit N of 1..99).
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

// Turns the games of one PGN file into an opening book. main parses the options, checks the output
// path, has compileGames feed the games into a BookTree, lays that tree out as records and writes
// them. While the games are read, showProgress and reportSkipped are called back; they share the
// file-level counters and the flag for an open progress line, which main uses afterwards to finish
// the screen output. writeBookFile is reached only when reading succeeded, at least one game was
// usable and the layout has a root move.
constexpr int ExitUsage = 2;
constexpr int ExitInput = 1;
constexpr int ExitOutput = 3;
constexpr int DefaultPlyLimit = 50;
constexpr int MaxPlyLimit = 99;
constexpr long ProgressMinBytes = 4L << 20;  // smaller inputs finish before progress helps
constexpr unsigned long MaxMinimumGames = 1000000000;
constexpr uint64_t SkippedShown = 10;         // skipped games named one by one; the rest counted

const char* const usageLine = "usage: Bindwell [-N] [-oOUTPUT] [--min-games=N] [--check-to-limit] PGNFILE";
const char* const usageText =
    "  Compiles the games of PGNFILE into an opening book.\n"
    "  -N               ply limit, 1..99: the first N plies of each game enter the book (default 50)\n"
    "  -oOUTPUT         the book file to write (default Quillon.dat); replaced only when complete,\n"
    "                   and only when it is a regular file (a symbolic link is followed)\n"
    "  --min-games=N    a move enters the book only when at least N games played it (default 1)\n"
    "  --check-to-limit check moves only up to the ply limit: a game with a bad move past it is\n"
    "                   kept (faster; by default every move is checked and such a game skipped)\n"
    "  --help           this text\n"
    "Games that start from a set-up position, are of another variant, contain a move that is\n"
    "not legal or a comment or variation that is never closed are skipped, counted, and the\n"
    "first ones named on standard error. A game's line stops before an under-promotion, which\n"
    "the book cannot tell from a queen promotion. A move scores 2 for a win, 1 for a draw or\n"
    "an unknown result and 0 for a loss of the side that made it; its weight is that sum.\n"
    "Exit codes: 0 book written, 1 input unreadable or without usable games, 2 bad command\n"
    "line, 3 output not writable.\n";

// Holds the defaults until parseOptions overwrites them. The name pointers refer to a constant or
// into argv, so nothing here is freed; input stays null until a file name is seen.
struct Options {
    int plyLimit = DefaultPlyLimit;
    uint32_t minimumGames = 1;
    bool checkToLimit = false;
    const char* output = BookFileName;
    const char* input = nullptr;
};

// Returns the exit code so that a caller can report and leave in one statement. The argument is
// printed directly after the message, so the message must bring its own separator.
int usageError(const char* message, const char* argument) {
    std::fprintf(stderr, "Bindwell: %s%s\n", message, argument);
    std::fprintf(stderr, "%s (Bindwell --help for more)\n", usageLine);
    return ExitUsage;
}

// Answers 0 when the options are good, -1 after --help, else the exit code.
int parseOptions(int argc, char** argv, Options& options) {
    // Set by "--", after which every argument is a file name, so an input whose name starts with a
    // dash can still be given.
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const char* argument = argv[i];
        // A lone "-" fails the second test and is taken as a file name.
        if (!optionsEnded && argument[0] == '-' && argument[1] != 0) {
            // Help ends parsing at once, so arguments after it are not checked, but a bad one
            // before it has already been refused.
            if (std::strcmp(argument, "--help") == 0 || std::strcmp(argument, "-h") == 0) {
                std::printf("%s\n%s", usageLine, usageText);
                return -1;
            }
            if (std::strncmp(argument, "--min-games=", 12) == 0) {
                char* end = nullptr;
                // strtoul reports overflow only through errno and leaves it alone on success, so
                // an old value must be cleared first.
                errno = 0;
                const char* digits = argument + 12;
                unsigned long games = std::strtoul(digits, &end, 10);
                // The first character must be a digit because strtoul also accepts leading spaces
                // and a sign, and would turn "-1" into a huge number. Text after the digits, as in
                // "5x", is refused through end.
                if (*digits < '0' || *digits > '9' || *end != 0 || errno != 0 || games < 1 || games > MaxMinimumGames)
                    return usageError("the minimum number of games must be a number from 1 to 1000000000: ", argument);
                options.minimumGames = uint32_t(games);
                continue;
            }
            if (std::strcmp(argument, "--check-to-limit") == 0) {
                options.checkToLimit = true;
                continue;
            }
            if (std::strcmp(argument, "--") == 0) {
                optionsEnded = true;
                continue;
            }
            if (argument[1] == 'o') {
                // The name must be attached to the letter, as in -obook.dat; a separate word would
                // be taken as the input file. When -o is repeated, the last one counts.
                if (argument[2] == 0) return usageError("missing file name after -o", "");
                options.output = argument + 2;
                continue;
            }
            if (argument[1] >= '0' && argument[1] <= '9') {
                char* end = nullptr;
                errno = 0;
                // Conversion starts after the dash, so "-50" reads as 50; "-0", "-100" and "-12x"
                // are all refused.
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
    // This compares the files themselves, so another spelling of the path or a link is also
    // caught. When the output does not exist yet the call answers false, and parsing succeeds.
    if (std::filesystem::equivalent(options.input, options.output, error))
        return usageError("the output file is the input file: ", options.output);
    return 0;
}

// Answers -1 when the size cannot be found, as for a pipe. The rewind matters because the reader
// starts from the current position.
long fileBytes(std::FILE* file) {
    if (std::fseek(file, 0, SEEK_END) != 0) return -1;
    long bytes = std::ftell(file);
    std::rewind(file);
    return bytes;
}

// The divisor in showProgress. main installs that callback only for inputs of at least
// ProgressMinBytes, so it is neither zero nor negative when used.
long progressTotalBytes = 0;

// True while the last thing on the screen is a progress line without its newline; whatever is
// printed next must end that line first.
bool progressOnScreen = false;
uint64_t skippedGames = 0;

// The carriage return redraws the same line each time. The percentage is rounded down: 5000000 of
// 8000000 bytes shows 62%.
void showProgress(const PgnReader& reader, const CompileCounts& counts) {
    std::fprintf(stderr, "\rBindwell: %llu games read, %d%%", (unsigned long long)counts.gamesRead,
                 int(reader.bytesRead * 100 / uint64_t(progressTotalBytes)));
    std::fflush(stderr);
    progressOnScreen = true;
}

void reportSkipped(const SkippedGame& skipped) {
    // The count goes up before the limit is tested, so games past the tenth are still counted and
    // main can print how many were not named.
    if (++skippedGames > SkippedShown) return;
    if (progressOnScreen) std::fputc('\n', stderr);
    progressOnScreen = false;
    std::fprintf(stderr, "Bindwell: skipped %s\n", describeSkippedGame(skipped).c_str());
}

// "3 illegal move, 0 set-up or variant, ..." for the summary and the failure message.
std::string skipCounts(const CompileCounts& counts) {
    auto number = [](uint64_t value) { return std::to_string(value); };
    return number(counts.illegalMove) + " illegal move, " + number(counts.setUpOrVariant) + " set-up or variant, " +
           number(counts.withoutMoves) + " without moves, " + number(counts.unclosed) +
           " unclosed comment or variation";
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    int parsed = parseOptions(argc, argv, options);
    // After --help the parser answers -1, which becomes a successful exit.
    if (parsed != 0) return parsed < 0 ? 0 : parsed;
    // An output that cannot take the book fails now, not after the whole input is read.
    std::string target;
    std::string error;
    if (!resolveBookPath(options.output, target, error)) {
        std::fprintf(stderr, "Bindwell: %s\n", error.c_str());
        return ExitOutput;
    }

    std::FILE* input = std::fopen(options.input, "rb");
    if (!input) {
        std::fprintf(stderr, "Bindwell: cannot read %s: %s\n", options.input, std::strerror(errno));
        return ExitInput;
    }
    long bytes = fileBytes(input);
    // An input of unknown size has -1 bytes and so shows no progress. Output sent to a file shows
    // none either, which keeps carriage returns out of logs.
    bool showsProgress = bytes >= ProgressMinBytes && stderrIsConsole();
    progressTotalBytes = bytes;

    // Static storage keeps the reader out of main's stack frame.
    static PgnReader reader;
    startPgnReader(reader, input);
    BookTree tree;
    startBookTree(tree);
    CompileCounts counts{};
    // The minimum number of games is not passed here: how often a move was played is known only
    // after the last game, so the layout applies it.
    CompileSettings settings{options.plyLimit, options.checkToLimit};
    compileGames(reader, settings, tree, counts, showsProgress ? showProgress : nullptr, reportSkipped);
    // Ends a progress line still open, so that the messages below start on a line of their own.
    if (progressOnScreen) std::fputc('\n', stderr);
    if (skippedGames > SkippedShown) {
        std::fprintf(stderr, "Bindwell: ... and %llu more games skipped\n",
                     (unsigned long long)(skippedGames - SkippedShown));
    }
    bool readFailed = reader.readFailed;
    // Saved before fclose, which may change errno and so spoil the reason printed below.
    int readErrno = errno;
    std::fclose(input);
    if (readFailed) {
        std::fprintf(stderr, "Bindwell: cannot read %s: %s\n", options.input, std::strerror(readErrno));
        return ExitInput;
    }
    // An input without any game is told apart from one whose games were all skipped, since only
    // the latter has skip counts to show.
    if (counts.gamesRead == 0) {
        std::fprintf(stderr, "Bindwell: no games in %s: it holds no PGN tags or moves; %s left as it was\n",
                     options.input, options.output);
        return ExitInput;
    }
    if (counts.gamesUsed == 0) {
        std::fprintf(stderr, "Bindwell: no usable games in %s (%llu read, all skipped: %s); %s left as it was\n",
                     options.input, (unsigned long long)counts.gamesRead, skipCounts(counts).c_str(), options.output);
        return ExitInput;
    }

    BookLayout layout;
    layOutBook(tree, layout, options.minimumGames);
    // The root is empty when no first move reaches the minimum, for example with a minimum of 5
    // and no first move played more than 4 times.
    if (layout.rootCount == 0) {
        std::fprintf(stderr, "Bindwell: no first move was played in %u games or more, so the book would be empty; "
                     "%s left as it was\n", options.minimumGames, options.output);
        return ExitInput;
    }
#ifdef SIGXFSZ
    // A file-size limit must fail the write, which cleans up, rather than kill the process.
    std::signal(SIGXFSZ, SIG_IGN);
#endif
    if (!writeBookFile(options.output, layout, error)) {
        std::fprintf(stderr, "Bindwell: %s\n", error.c_str());
        return ExitOutput;
    }
    uint64_t skipped = counts.gamesRead - counts.gamesUsed;
    // One is taken off the record count because the first entry only holds the header's place.
    std::printf("Bindwell: %llu games read, %llu used, %llu skipped (%s); %llu positions, %zu records written to %s",
                (unsigned long long)counts.gamesRead, (unsigned long long)counts.gamesUsed, (unsigned long long)skipped,
                skipCounts(counts).c_str(), (unsigned long long)layout.positions, layout.records.size() - 1,
                options.output);
    // The layout raises the minimum when the book would be too large: asked for 1 and laid out
    // with 3, it reports moves played fewer than 3 times as left out to fit. An unchanged minimum
    // above 1 was the user's own choice and gets the shorter note.
    if (layout.minimumGames > options.minimumGames) {
        std::printf(" (moves played fewer than %u times left out to fit the format)", layout.minimumGames);
    } else if (layout.minimumGames > 1) {
        std::printf(" (moves played fewer than %u times left out)", layout.minimumGames);
    }
    std::printf("\n");
    return 0;
}
