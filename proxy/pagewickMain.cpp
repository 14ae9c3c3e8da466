// Pagewick: started by a chess interface in place of an engine; starts the real engine,
// answers from the opening book while the game is in it, then relays everything.
#include <strings.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "book/bookFormat.h"
#include "platform/ownProgram.h"
#include "platform/quietSignals.h"
#include "proxy/bookPhase.h"
#include "proxy/engineLink.h"
#include "proxy/engineLocation.h"
#include "proxy/gameLog.h"
#include "proxy/interfaceOutput.h"
#include "proxy/relay.h"

namespace {

// Without an engine path: the engine of this package in the current directory.
constexpr const char* DefaultEnginePath = "./Quillon";

void printUsage() {
    writeInterface("usage: Pagewick [-log] [-cf command_file] engine-path engine-commands\n");
    writeInterface("examples: Pagewick \"/opt/my chess/Quillon\" \"hashsize=8\"\n");
    writeInterface("          Pagewick \"remote:192.168.0.10:4001\"\n");
}

std::FILE* openGameLog() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char name[64];
    gameLogName(local, name, sizeof name);
    // Null when the file cannot be created. The run then goes on without a log, as writeGameLog
    // and the closing in main both test for null.
    return std::fopen(name, "wb");
}

// Says which engine could not be started and why; without an engine path, also how to name one.
void reportStartFailure(const char* enginePath, bool named, int error) {
    const char* why = isRemotePath(enginePath) ? "it cannot be reached" : std::strerror(error);
    // Told twice: here on standard output for the interface, then on standard error for the user.
    writeInterfaceFormat("Error (engine not started): %s: %s\n", enginePath, why);
    if (named) {
        writeUserMessage("Pagewick: cannot start the engine %s: %s\n", enginePath, why);
        return;
    }
    writeUserMessage("Pagewick: no engine was named, so %s was tried (the engine Quillon in the current directory): %s.\n"
                     "Name the engine program after the options, with its arguments if it needs any, for example\n"
                     "  Pagewick /usr/games/quillon\n",
                     enginePath, why);
    printUsage();
}

EngineLink engineLink;
ProxyGame game;

}  // namespace

int main(int argc, char** argv) {
    // Interface output goes by descriptor, past stdio, so stdio is kept from holding bytes back in
    // buffers of its own.
    std::setvbuf(stdin, nullptr, _IONBF, 0);
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    ignoreInterruptAndBrokenPipe();
    writeInterface("Pagewick 2.3d. Opening-book proxy for xboard engines, part of Quillon.\n"
                   "Free software without any warranty.\n\n");

    std::FILE* log = nullptr;
    std::FILE* commandFile = nullptr;
    int next = 1;
    // Options end at the first argument without a dash, which is the engine path. Unknown options
    // are skipped without a message.
    for (; next < argc && argv[next][0] == '-'; ++next) {
        if (strcasecmp(argv[next], "-log") == 0) {
            if (log == nullptr) log = openGameLog();
        } else if (strcasecmp(argv[next], "-cf") == 0) {
            if (next + 1 >= argc) {
                printUsage();
                return -1;
            }
            // Steps onto the file name here, so a name that begins with a dash is not read as an
            // option.
            ++next;
            // With several -cf options the last one counts; the earlier file is closed first.
            if (commandFile) std::fclose(commandFile);
            commandFile = std::fopen(argv[next], "r");
            if (commandFile == nullptr) {
                writeInterfaceFormat("cannot open commands file: %s\n", argv[next]);
                return -1;
            }
        } else if (std::strcmp(argv[next], "-?") == 0) {
            printUsage();
            return 0;
        }
    }

    bool named = next < argc;
    const char* enginePath = named ? argv[next++] : DefaultEnginePath;
    // errno is handed over at once, before another library call can change it.
    if (connectEngine(&engineLink, enginePath) != 0) {
        reportStartFailure(enginePath, named, errno);
        return -1;
    }
    // Each argument after the engine path becomes one command line for the engine.
    for (; next < argc; ++next) {
        sendToEngine(&engineLink, argv[next]);
        sendToEngine(&engineLink, "\n");
    }
    if (commandFile) {
        char line[1024];
        while (std::fgets(line, sizeof line, commandFile)) {
            sendToEngine(&engineLink, line);
            sendToEngine(&engineLink, "\n");
        }
        std::fclose(commandFile);
    }
    // Started only after the commands from the arguments and the command file have been sent.
    if (startOutputRelay(&engineLink) != 0) return -1;
    std::srand(unsigned(std::time(nullptr)));

    char bookPath[4096 + 16];
    // Nothing is put between directory and file name, so the separator must come from one of the
    // two.
    std::snprintf(bookPath, sizeof bookPath, "%s%s", ownProgramDirectory(), BookFileName);
    ProxyBook book;
    int failure = openProxyBook(&book, bookPath);
    // A missing book does not end the run: zero or more is a failure number, which is reported,
    // and the relay starts all the same.
    if (failure >= 0) writeInterfaceFormat("Quillon: cannot open book (%i) %s\n", failure, bookPath);

    newProxyGame(&game);
    runRelay(&engineLink, &book, log, &game);

    closeEngine(&engineLink);
    // Written after the relay has returned, when bookPly holds its final count. With no book
    // moves, no line is added.
    writeGameLog(log, game.bookGame, game.bookPly);
    if (log) std::fclose(log);
    closeProxyBook(&book);
    return 0;
}
