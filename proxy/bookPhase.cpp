// The book phase's command table, its book answers, and the moves the engine is told.
#include "proxy/bookPhase.h"

#include <cstring>

#include "proxy/gameLog.h"
#include "proxy/moveText.h"

namespace {

constexpr const char* OutOfBook = "Pagewick is out of book moves. Redirecting to engine.\n";
// Longer texts are echoed in an "Illegal move" message only this far.
constexpr size_t IllegalEchoLimit = 255;

bool begins(const char* text, const char* word) { return std::strncmp(text, word, std::strlen(word)) == 0; }
bool isBlankByte(char c) { return static_cast<signed char>(c) <= 32; }
const char* skipBlanks(const char* text) {
    while (*text && isBlankByte(*text)) ++text;
    return text;
}

// Whether the first word has the shape of a move in a notation the board reads (a square with
// piece letters, captures, promotion and check marks around it, or castling), legal or not.
// Such a line is the interface's move; any other line is a command for the engine.
bool looksLikeMove(const char* text) {
    while (*text == '.') ++text;
    if ((text[0] == 'O' || text[0] == 'o' || text[0] == '0') && text[1] == '-') return true;
    bool square = false;
    for (const char* c = text; !isBlankByte(*c); ++c) {
        if (std::strchr("abcdefgh12345678xNBRQKnrqk=+#!?-", *c) == nullptr) return false;
        if (*c >= 'a' && *c <= 'h' && c[1] >= '1' && c[1] <= '8') square = true;
    }
    return square;
}

void replayGame(ProxyGame* game) {
    resetBoard(&game->board);
    for (int i = 0; i < game->bookPly; ++i) {
        char text[7];
        coordinateText(game->bookGame[i], text);
        text[4] = game->promotion[i];
        text[5] = 0;
        applyMoveText(&game->board, text);
    }
}

// "undo" and "remove": the same take-back on our board as in the engine.
void takeBack(ProxyGame* game, int plies) {
    game->bookPly = game->bookPly > plies ? game->bookPly - plies : 0;
    replayGame(game);
}

// Keeps the engine in force mode and tells it the move as its board reads it, whatever
// notation the interface used.
void sendMove(const ProxyGame* game, const char* engineText, const BookPhasePorts& ports) {
    ports.toEngine(ports.context, "force\n");
    if (game->usermove) ports.toEngine(ports.context, "usermove ");
    ports.toEngine(ports.context, engineText);
}

void recordMove(ProxyGame* game, uint16_t bookWord, const char* engineText) {
    // Beyond the record's room the moves still reach the engine; the book is long left by then.
    if (game->bookPly >= BookGameCapacity) return;
    game->bookGame[game->bookPly] = bookWord;
    game->promotion[game->bookPly] = engineText[4] == '\n' ? 0 : engineText[4];
    game->bookPly++;
}

// Answers go or a move from the book; hands over with the given text when the book is done.
LineOutcome answerFromBook(ProxyGame* game, const char* handOver, const BookPhasePorts& ports) {
    uint16_t move = 0;
    ProxyBoard played = game->board;
    ProxyMove proxyMove = NoProxyMove;
    if (game->bookPly < BookGameCapacity) {
        move = proxyBookMove(ports.book, game->bookGame, game->bookPly);
        // A damaged book can name a move that the game does not allow; the engine plays then.
        if (move != 0) {
            char text[6];
            coordinateText(move, text);
            proxyMove = applyMoveText(&played, text);
            if (proxyMove == NoProxyMove) move = 0;
        }
    }
    if (move == 0) {
        ports.toEngine(ports.context, handOver);
        ports.toInterface(ports.context, OutOfBook);
        return LineOutcome::EngineTakesOver;
    }
    char engineText[7];
    engineMoveText(&game->board, &played, proxyMove, engineText);
    char moveLine[16] = "move ";
    std::strcpy(moveLine + 5, engineText);
    ports.toInterface(ports.context, "Pagewick book move:\n");
    ports.toInterface(ports.context, moveLine);
    sendMove(game, engineText, ports);
    game->board = played;
    recordMove(game, bookWordOf(proxyMove), engineText);
    return LineOutcome::Next;
}

// The line goes to the engine unchanged, after what the command did here.
LineOutcome passOn(const char* line, const BookPhasePorts& ports) {
    ports.toEngine(ports.context, line);
    return LineOutcome::Next;
}

// A line that may be the interface's move: moveText is the move itself ("usermove" removed),
// declared tells that the interface said it is one.
LineOutcome interfaceMove(ProxyGame* game, const char* line, const char* moveText, bool declared,
                          const BookPhasePorts& ports) {
    ProxyBoard before = game->board;
    ProxyMove move = applyMoveText(&game->board, moveText);
    if (move == NoProxyMove) {
        if (!declared && !looksLikeMove(skipBlanks(moveText))) return passOn(line, ports);
        char message[IllegalEchoLimit + 32];
        size_t length = std::strcspn(moveText, "\n");
        if (length > IllegalEchoLimit) length = IllegalEchoLimit;
        std::snprintf(message, sizeof message, "Illegal move: %.*s\n", int(length), moveText);
        ports.toInterface(ports.context, message);
        return LineOutcome::Next;
    }
    char engineText[7];
    engineMoveText(&before, &game->board, move, engineText);
    sendMove(game, engineText, ports);
    recordMove(game, bookWordOf(move), engineText);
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
    const char* text = skipBlanks(line);

    if (begins(text, "quit")) return LineOutcome::EndRun;
    if (begins(text, "new")) {
        ports.toEngine(ports.context, line);
        writeGameLog(ports.log, game->bookGame, game->bookPly);
        newProxyGame(game);
        return LineOutcome::Next;
    }
    if (begins(text, "force")) {
        game->forceFlag = 1;
        return passOn(line, ports);
    }
    if (begins(text, "undo") || begins(text, "remove")) {
        takeBack(game, begins(text, "undo") ? 1 : 2);
        return passOn(line, ports);
    }
    if (begins(text, "white") || begins(text, "black") || begins(text, "playother")) {
        // The engine goes back to force mode at once; after "playother" the interface's next
        // move is answered, from the book while it lasts.
        if (begins(text, "playother")) game->forceFlag = 0;
        ports.toEngine(ports.context, line);
        ports.toEngine(ports.context, "force\n");
        return LineOutcome::Next;
    }
    // The book cannot follow a set-up position, another variant or an analysis.
    if (begins(text, "edit") || begins(text, "setboard") || begins(text, "variant") || begins(text, "analyze")) {
        ports.toEngine(ports.context, line);
        ports.toInterface(ports.context, OutOfBook);
        return LineOutcome::EngineTakesOver;
    }
    if (begins(text, "go")) {
        game->forceFlag = 0;
        return answerFromBook(game, line, ports);
    }
    if (begins(text, "usermove") && isBlankByte(text[8])) return interfaceMove(game, line, skipBlanks(text + 8), true, ports);
    if (begins(text, "accepted usermove") || begins(text, "rejected usermove")) {
        game->usermove = begins(text, "accepted");
        return passOn(line, ports);
    }
    return interfaceMove(game, line, line, false, ports);
}
