// The book phase's command table and its book answers.
#include "proxy/bookPhase.h"

#include <cstring>

#include "proxy/gameLog.h"
#include "proxy/moveText.h"

namespace {

constexpr const char* OutOfBook = "Pagewick is out of book moves. Redirecting to engine.\n";

// Commands that the engine gets unchanged; compared over the characters given. "ping" is among
// them so that the engine's "pong" answers it: an interface waits for that answer before it
// goes on, and an engine that asks for pings would otherwise stall the game before it starts.
constexpr struct {
    const char* word;
    size_t length;
} PassedOn[] = {{"time", 4},  {"otim", 4},    {"xboard", 5},  {"post", 4},    {"nopost", 6},  {"level", 5},
                {"easy", 4},  {"hard", 4},    {"ponder", 6},  {"analyze", 7}, {"random", 6},  {"perft", 5},
                {"name", 4},  {"rating", 6},  {"computer", 8}, {"feature", 7}, {"protover", 8},
                {"ping", 4}};

bool begins(const char* text, const char* word, size_t length) { return std::strncmp(text, word, length) == 0; }

void replayGame(ProxyGame* game) {
    resetBoard(&game->board);
    for (int i = 0; i < game->bookPly; ++i) {
        char text[6];
        coordinateText(game->bookGame[i], text);
        applyMoveText(&game->board, text);
    }
}

// Answers go or a move from the book; hands over with the given text when the book is done.
LineOutcome answerFromBook(ProxyGame* game, const char* handOver, const BookPhasePorts& ports) {
    uint16_t move = 0;
    ProxyBoard played = game->board;
    char text[6] = {};
    if (game->bookPly < BookGameCapacity) {
        move = proxyBookMove(ports.book, game->bookGame, game->bookPly);
        // A damaged book can name a move that the game does not allow; the engine plays then.
        if (move != 0) {
            coordinateText(move, text);
            if (applyMoveText(&played, text) == NoProxyMove) move = 0;
        }
    }
    if (move == 0) {
        ports.toEngine(ports.context, handOver);
        ports.toInterface(ports.context, OutOfBook);
        return LineOutcome::EngineTakesOver;
    }
    char moveLine[12] = "move ";
    std::strcpy(moveLine + 5, text);
    ports.toInterface(ports.context, "Pagewick book move:\n");
    ports.toInterface(ports.context, moveLine);
    ports.toEngine(ports.context, "force\n");
    ports.toEngine(ports.context, text);
    game->board = played;
    game->bookPly++;
    return LineOutcome::Next;
}

LineOutcome interfaceMove(ProxyGame* game, const char* line, const BookPhasePorts& ports) {
    ProxyMove move = applyMoveText(&game->board, line);
    if (move == NoProxyMove) {
        char message[ProxyLineCapacity + 16];
        size_t length = std::strlen(line);
        bool ended = length > 0 && line[length - 1] == '\n';
        std::snprintf(message, sizeof message, "Illegal move: %s%s", line, ended ? "" : "\n");
        ports.toInterface(ports.context, message);
        return LineOutcome::Next;
    }
    ports.toEngine(ports.context, "force\n");
    ports.toEngine(ports.context, line);
    // Beyond the record's room the moves still reach the engine; the book is long left by then.
    if (game->bookPly < BookGameCapacity) game->bookGame[game->bookPly++] = bookWordOf(move);
    if (game->forceFlag) return LineOutcome::Next;
    return answerFromBook(game, "go\n", ports);
}

}  // namespace

void newProxyGame(ProxyGame* game) {
    game->bookPly = 0;
    game->forceFlag = 0;
    resetBoard(&game->board);
}

LineOutcome handleBookLine(ProxyGame* game, const char* line, const BookPhasePorts& ports) {
    const char* text = line;
    while (*text && static_cast<signed char>(*text) <= 32) ++text;

    if (begins(text, "quit", 4)) return LineOutcome::EndRun;
    if (begins(text, "new", 3)) {
        ports.toEngine(ports.context, line);
        writeGameLog(ports.log, game->bookGame, game->bookPly);
        newProxyGame(game);
        return LineOutcome::Next;
    }
    if (begins(text, "force", 5)) {
        game->forceFlag = 1;
        return LineOutcome::Next;
    }
    if (begins(text, "undo", 4)) {
        if (game->bookPly > 0) {
            game->bookPly--;
            replayGame(game);
        }
        return LineOutcome::Next;
    }
    for (const auto& command : PassedOn) {
        if (begins(text, command.word, command.length)) {
            ports.toEngine(ports.context, line);
            return LineOutcome::Next;
        }
    }
    if (begins(text, "white", 5) || begins(text, "black", 5)) {
        ports.toEngine(ports.context, line);
        ports.toEngine(ports.context, "force\n");
        return LineOutcome::Next;
    }
    if (begins(text, "edit", 4) || begins(text, "setboard", 8)) {
        ports.toEngine(ports.context, line);
        ports.toInterface(ports.context, OutOfBook);
        return LineOutcome::EngineTakesOver;
    }
    if (begins(text, "go", 2)) {
        game->forceFlag = 0;
        return answerFromBook(game, line, ports);
    }
    return interfaceMove(game, line, ports);
}
