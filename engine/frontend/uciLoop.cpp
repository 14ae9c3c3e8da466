// The UCI command loop: identification, and the commands read while no search runs.
#include "engine/frontend/uciLoop.h"

#include <cstring>

#include "engine/buildConfig.h"
#include "engine/frontend/inputLine.h"
#include "engine/frontend/output.h"
#include "engine/frontend/uciOptions.h"
#include "engine/frontend/uciOutput.h"
#include "engine/frontend/uciPosition.h"
#include "engine/frontend/uciSearch.h"
#include "engine/frontend/uciWords.h"

namespace {

// Runs the UCI dialogue: each input line is read into one shared buffer, its first word picks the
// command, and the remaining text goes to that command's handler. The loop ends when a quit has
// been requested or input runs out. Handlers get pointers into the buffer, which stay valid only
// until the next line is read.
char line[UciLineBytes];

const char* styleName() {
    switch (EvalStyle) {
        case Style::Active: return "Active";
        case Style::Passive: return "Passive";
        case Style::Inert: return "Inert";
    }
    return "";
}

void identify() {
    printText("id name Quillon 5.4a %s %s\n", styleName(), MultiThreaded ? "MP" : "SP");
    writeText("id author the Quillon developers\n");
    printUciOptions();
    writeText("uciok\n");
}

void runCommand(const char* text) {
    char word[UciWordBytes];
    const char* rest = nextWord(text, word);
    // A line without any word is ignored silently, not reported as unknown.
    if (rest == nullptr) return;
    if (std::strcmp(word, "isready") == 0) {
        writeText("readyok\n");
    } else if (std::strcmp(word, "position") == 0) {
        setUciPosition(rest);
    } else if (std::strcmp(word, "go") == 0) {
        runUciGo(rest);
    } else if (std::strcmp(word, "ucinewgame") == 0) {
        startUciGame();
    } else if (std::strcmp(word, "setoption") == 0) {
        setUciOption(rest);
    } else if (std::strcmp(word, "uci") == 0) {
        // A repeated "uci" announces the options again with their current values as defaults,
        // since nothing is reset here.
        identify();
    } else if (std::strcmp(word, "quit") == 0) {
        requestUciQuit();
    } else if (std::strcmp(word, "stop") == 0 || std::strcmp(word, "ponderhit") == 0 ||
               std::strcmp(word, "debug") == 0 || std::strcmp(word, "register") == 0) {
        // No search to stop or confirm (it may have just answered); nothing to switch.
    } else {
        printInfoString("unknown command: ", word);
    }
}

}  // namespace

bool isUciOpening(const char* text) {
    char word[UciWordBytes];
    const char* rest = nextWord(text, word);
    // Only blanks may follow the word, so "uci x" is not an opening.
    return rest != nullptr && std::strcmp(word, "uci") == 0 && *skipBlankBytes(rest) == 0;
}

void uciLoop() {
    // Must come before identify, which prints the Ponder, OwnBook and BookFile values set here.
    resetUciOptions();
    startUciGame();
    identify();
    while (!uciQuitRequested()) {
        if (!readInputLine(line, UciLineBytes)) break;
        runCommand(line);
    }
}
