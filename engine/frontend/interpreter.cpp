// Recognising commands, reading their arguments, carrying them out, and reading moves.
#include "engine/frontend/interpreter.h"

#include <cstring>

#include "book/bookList.h"
#include "book/bookProbe.h"
#include "engine/frontend/commandLoop.h"
#include "engine/frontend/engineResources.h"
#include "engine/frontend/featureReply.h"
#include "engine/frontend/gameRecord.h"
#include "engine/frontend/output.h"
#include "engine/frontend/searchDisplay.h"
#include "engine/frontend/textScan.h"
#include "engine/frontend/timeControl.h"
#include "engine/position/coordinates.h"
#include "engine/position/playablePosition.h"
#include "engine/position/readFen.h"
#include "engine/search/searchContext.h"

namespace {

constexpr int ArgumentCount = 3;

struct CommandArguments {
    const char* text[ArgumentCount];  // nullptr when absent
    int32_t number[ArgumentCount];    // 0 when absent
};

constexpr int32_t AnyState = 0;
constexpr int32_t SameState = 0;
// Preconditions of protocol version 2 beside the single states.
constexpr int32_t WaitingOrAnalysing = -1;
constexpr int32_t NotThinking = -2;

struct Command {
    const char* word;
    int32_t precondition;  // the state the command needs, AnyState, or one of the two above
    int32_t newState;      // the state it leaves, or SameState
    int (*action)(const CommandArguments& arguments);  // answers 1 when a search must stop
    int32_t version;       // the protocol version from which the word is a command
};

bool preconditionHolds(int32_t precondition) {
    int32_t state = gameRecord.state;
    switch (precondition) {
        case AnyState: return true;
        case WaitingOrAnalysing: return state == Waiting || (state == Analysing && speaksProtocol2());
        case NotThinking: return state != Thinking;
        default: return state == precondition;
    }
}

// The position a "setboard" starts from, kept apart from inputLine so that later lines
// (an argument replay, say) cannot overwrite it before the new game reads it.
char boardText[InputLineBytes];

int32_t timesTen(int32_t value) { return int32_t(uint32_t(value) * 10u); }

void setFlag(uint8_t flag, bool on) {
    if (on) {
        gameRecord.modeFlags |= flag;
    } else {
        gameRecord.modeFlags &= uint8_t(~flag);
    }
}

// Takes back `count` moves, or leaves them to the loop while a search owns the board.
void takeBack(int count) {
    if (searchRunning) {
        deferredTakeBacks += count;
        return;
    }
    for (int i = 0; i < count; ++i) gameTakeBack();
    refreshLegalMoves();
    // With moves taken back after a mate the game goes on: "go" and moves must work again.
    if (gameRecord.state == GameOver && gameRecord.legalCount > 0) gameRecord.state = Waiting;
}

int doOtim(const CommandArguments& a) { gameRecord.opponentClock = timesTen(a.number[0]); return 0; }
int doTime(const CommandArguments& a) { gameRecord.engineClock = timesTen(a.number[0]); return 0; }
int doComputer(const CommandArguments& a) {
    setFlag(computerOpponent, a.text[0] == nullptr || a.number[0] != 0);
    return 0;
}
int doEasy(const CommandArguments&) {
    setFlag(ponderOn, false);
    return gameRecord.state == Pondering ? 1 : 0;
}
int doHard(const CommandArguments&) { setFlag(ponderOn, true); return 0; }
int doLevel(const CommandArguments& a) {
    gameRecord.levelMoves = a.number[0];
    gameRecord.levelBase = a.number[1];
    // Version 2 interfaces send fractions of a second ("level 0 0:10 0.1").
    if (speaksProtocol2()) {
        gameRecord.levelIncrementMs = a.text[2] != nullptr ? readMilliseconds(a.text[2]) : 0;
    } else {
        gameRecord.levelIncrementMs = int64_t(a.number[2]) * 1000;
    }
    return 0;
}
int doPost(const CommandArguments&) { setFlag(postOn, true); return 0; }
int doNopost(const CommandArguments&) { setFlag(postOn, false); return 0; }
int doSt(const CommandArguments& a) {
    if (speaksProtocol2()) {
        int64_t ms = a.text[0] != nullptr ? readMilliseconds(a.text[0]) : 0;
        // Any time sent is a fixed time, a week and more too.
        gameRecord.fixedMoveTime = int32_t(ms < NoFixedMoveTime ? ms : NoFixedMoveTime - 1);
        return 0;
    }
    gameRecord.fixedMoveTime = int32_t(uint32_t(a.number[0]) * 1000u);
    return 0;
}
int doSd(const CommandArguments& a) { gameRecord.maxDepth = a.number[0]; return 0; }
int doXboard(const CommandArguments&) {
    answerXboard();
    return 0;
}
int doNothing(const CommandArguments&) { return 0; }
// A position the engine cannot play (a side without its one king, or a king that could be taken)
// is refused: its moves would corrupt the board. The new game then starts from the start position.
int doSetboard(const CommandArguments& a) {
    if (a.text[0] != nullptr) {
        std::strncpy(boardText, a.text[0], InputLineBytes - 1);
        boardText[InputLineBytes - 1] = 0;
        static Position scratch;
        readFen(scratch, boardText);
        if (unplayablePositionReason(scratch.board) != nullptr) {
            writeText("tellusererror Illegal position\n");
            return 0;
        }
        gameRecord.fenText = boardText;
    }
    return 0;
}
int doStop(const CommandArguments&) { return 1; }
// Only a new game forgets the mode and the limits: a position set up with "setboard" keeps
// them, as xboard sends "force" and "st" before the position and the game's moves after it.
int doNew(const CommandArguments&) {
    setFlag(forceMode, false);
    setFlag(computerOpponent, false);
    gameRecord.maxDepth = DefaultMaxDepth;
    gameRecord.fixedMoveTime = NoFixedMoveTime;
    return 1;
}
int doForce(const CommandArguments&) {
    setFlag(forceMode, true);
    gameRecord.analyseMode = false;
    return 1;
}
int doRemove(const CommandArguments&) { takeBack(2); return 1; }
int doUndo(const CommandArguments&) { takeBack(1); return 1; }

// Protocol version 2.

int doProtover(const CommandArguments& a) {
    answerProtover(a.number[0]);
    return 0;
}
// Answers held while the engine thinks on its own move, as "pong N" lines.
constexpr int HeldPongBytes = 1024;
char heldPongs[HeldPongBytes];
int heldPongLength = 0;

// In order with the lines before it: those have all been carried out when this one is read.
// While the engine thinks on its own move the answer waits for the move, so that a move that
// comes after the pong belongs to what the interface sent after the ping.
int doPing(const CommandArguments& a) {
    char token[InputLineBytes] = "";
    if (a.text[0] != nullptr) {
        int i = 0;
        while (!isBlankByte(a.text[0][i]) && i < InputLineBytes - 1) token[i] = a.text[0][i], ++i;
        token[i] = 0;
    }
    char answer[InputLineBytes + 8];
    int length = formatText(answer, int(sizeof answer), "pong %s\r\n", token);
    if (gameRecord.state == Thinking && searchRunning && heldPongLength + length < HeldPongBytes) {
        std::memcpy(heldPongs + heldPongLength, answer, size_t(length) + 1);
        heldPongLength += length;
        return 0;
    }
    sendHeldPongs();
    writeText(answer);
    return 0;
}
int doMemory(const CommandArguments& a) { requestMemory(a.number[0]); return 0; }
int doCores(const CommandArguments& a) { requestCores(a.number[0]); return 0; }
int doNps(const CommandArguments& a) {
    gameRecord.nodeRate = a.number[0] > 0 ? a.number[0] : 0;
    return 0;
}
// The move the engine expects from the opponent, known after its own move.
int doHint(const CommandArguments&) {
    if (gameRecord.ponderMove == NoMove || gameRecord.state == Thinking) return 0;
    char text[MoveCoordinatesBytes];
    writeMoveCoordinates(gameRecord.ponderMove, text);
    printText("Hint: %s\r\n", text);
    return 0;
}
// The book's moves for the game position, each line led by a blank, the list ended by an
// empty line. Only games from the built-in start position are in the book.
int doBk(const CommandArguments&) {
    constexpr int OfferCapacity = 128;
    BookOffer offers[OfferCapacity];
    int count = 0;
    if (gameUsesBook() && gameRecord.state != Pondering) {
        count = listBookMoves(gameRecord.gameMoves, gameRecord.gamePly, bookFilePath(), offers, OfferCapacity);
    }
    uint64_t total = 0;
    for (int i = 0; i < count; ++i) total += offers[i].weight;
    bool any = false;
    for (int i = 0; i < count; ++i) {
        Move move = matchBookMove(offers[i].field, gameRecord.legalList, gameRecord.legalCount);
        if (move == NoMove) continue;
        char text[MoveCoordinatesBytes];
        writeMoveCoordinates(move, text);
        printText(" %s %i%%\r\n", text, int32_t(uint64_t(offers[i].weight) * 100 / total));
        any = true;
    }
    if (!any) writeText(" no book moves\r\n");
    writeText("\r\n");
    return 0;
}
// The game has ended (the interface decided it): no search, no move, no claim.
int doResult(const CommandArguments&) {
    gameRecord.analyseMode = false;
    return 1;
}
int doAnalyze(const CommandArguments&) {
    gameRecord.analyseMode = true;
    return 1;
}
int doExit(const CommandArguments&) {
    gameRecord.analyseMode = false;
    return 1;
}
int doStatus(const CommandArguments&) {
    showSearchStatus();
    return 0;
}

// Matched in this order.
constexpr Command commands[] = {
    {"otim", AnyState, SameState, doOtim, 1},
    {"time", AnyState, SameState, doTime, 1},
    {"computer", AnyState, SameState, doComputer, 1},
    {"easy", AnyState, SameState, doEasy, 1},
    {"hard", AnyState, SameState, doHard, 1},
    {"level", AnyState, SameState, doLevel, 1},
    {"post", AnyState, SameState, doPost, 1},
    {"nopost", AnyState, SameState, doNopost, 1},
    {"st", AnyState, SameState, doSt, 1},
    {"sd", AnyState, SameState, doSd, 1},
    {"xboard", AnyState, SameState, doXboard, 1},
    {"go", Waiting, Thinking, doNothing, 1},
    {"setboard", WaitingOrAnalysing, NewGame, doSetboard, 1},
    {"?", Thinking, SameState, doStop, 1},
    {"force", AnyState, Waiting, doForce, 1},
    {"new", AnyState, NewGame, doNew, 1},
    {"remove", AnyState, SameState, doRemove, 1},
    {"undo", AnyState, SameState, doUndo, 1},
    {"quit", AnyState, Quit, doStop, 1},
    {"protover", AnyState, SameState, doProtover, 1},
    {"ping", AnyState, SameState, doPing, 2},
    {"memory", AnyState, SameState, doMemory, 2},
    {"cores", AnyState, SameState, doCores, 2},
    {"nps", AnyState, SameState, doNps, 2},
    {"hint", AnyState, SameState, doHint, 2},
    {"bk", AnyState, SameState, doBk, 2},
    {"result", AnyState, GameOver, doResult, 2},
    {"draw", AnyState, SameState, doNothing, 2},
    {"analyze", NotThinking, Analysing, doAnalyze, 2},
    {"exit", Analysing, Waiting, doExit, 2},
    {".", Analysing, SameState, doStatus, 2},
};

// When `line` begins with `word` followed by "=" or a blank byte, answers where the
// arguments start (nullptr: the line ended right after the word); else answers false.
bool matchesWord(const char* line, const char* word, const char** arguments) {
    size_t length = std::strlen(word);
    if (std::strncmp(line, word, length) != 0) return false;
    char next = line[length];
    if (next != '=' && !isBlankByte(next)) return false;
    *arguments = next == 0 ? nullptr : line + length + 1;
    return true;
}

CommandArguments readArguments(const char* cursor) {
    CommandArguments arguments{};
    for (int i = 0; i < ArgumentCount && cursor != nullptr; ++i) {
        while (*cursor != 0 && isBlankByte(*cursor)) ++cursor;
        if (*cursor == 0) break;
        arguments.text[i] = cursor;
        arguments.number[i] = readNumber(cursor);
        while (!isBlankByte(*cursor)) ++cursor;
    }
    return arguments;
}

bool beginsWith(const char* text, const char* prefix) {
    return std::strncmp(text, prefix, std::strlen(prefix)) == 0;
}

// The opponent's move while pondering: the board holds the ponder move, the move lists of the
// two positions are swapped, and the running search becomes the engine's own.
void acceptPonderHit() {
    std::memcpy(gameRecord.legalList, gameRecord.ponderLegalList, sizeof gameRecord.legalList);
    gameRecord.legalCount = gameRecord.ponderLegalCount;
    gameRecord.legalSide = int8_t(gameRecord.legalSide ^ 1);
    allocateTime(&searchLimits.softLimit, &searchLimits.hardLimit);
    searchLimits.mode = 1;
    gameRecord.state = Thinking;
    claimDrawOnPonderHit();
}

// A move received from the interface, by state; answers whether a running search must stop.
int useMove(Move move) {
    gameRecord.pendingMove = move;
    if (move == NoMove) return 0;
    switch (gameRecord.state) {
        case Waiting:
            if (!(gameRecord.modeFlags & forceMode)) gameRecord.state = Thinking;
            return 1;
        case Thinking:
            gameRecord.pendingMove = NoMove;
            return 0;
        case Pondering:
            if (move != gameRecord.ponderMove) return 1;
            acceptPonderHit();
            // A hit that ends the game by rule is claimed instead of answered with a move.
            return gameRecord.state == Thinking ? 0 : 1;
        case Analysing:
            return 1;  // the analysis starts again from the new position
        default:
            return 0;
    }
}

}  // namespace

void sendHeldPongs() {
    if (heldPongLength == 0) return;
    heldPongLength = 0;
    writeText(heldPongs);
}

Move parseMove(const char* text) {
    char scratch[InputLineBytes];
    std::strncpy(scratch, text, InputLineBytes - 1);
    scratch[InputLineBytes - 1] = 0;

    // The side whose moves the list holds: while a search runs, the game board's side to move
    // changes with every move the search makes.
    int side = gameRecord.legalSide;
    if (beginsWith(scratch, "0-0-0") || beginsWith(scratch, "O-O-O")) {
        std::strcpy(scratch, side == White ? "e1c1" : "e8c8");
    } else if (beginsWith(scratch, "0-0") || beginsWith(scratch, "O-O")) {
        std::strcpy(scratch, side == White ? "e1g1" : "e8g8");
    }

    int from = squareFromText(scratch);
    int to = squareFromText(scratch + 2);
    if (from == NoSquare || to == NoSquare) return NoMove;
    char promotion = scratch[4] == '=' ? scratch[5] : scratch[4];
    if (promotion >= 'A' && promotion <= 'Z') promotion = char(promotion - 'A' + 'a');
    bool noPromotion = isBlankByte(promotion);

    for (int i = 0; i < gameRecord.legalCount; ++i) {
        Move move = gameRecord.legalList[i];
        if (moveFrom(move) != from || moveTo(move) != to) continue;
        int type = movePromotion(move);
        if (type == 0 ? noPromotion : (!noPromotion && pieceLetters[type] == promotion)) return move;
    }
    printText("Illegal move: %s\n", text);
    return NoMove;
}

int interpretLine() {
    const char* line = gameRecord.inputLine;
    // The held reply to "xboard" goes out before the answer to any line but "protover 2".
    if (xboardReplyHeld() && !announcesProtocol2(line)) sendHeldXboardReply();
    for (const Command& command : commands) {
        const char* argumentStart;
        if (command.version > gameRecord.protocolVersion) continue;
        if (!matchesWord(line, command.word, &argumentStart)) continue;
        CommandArguments arguments = readArguments(argumentStart);
        if (!preconditionHolds(command.precondition)) return 0;
        int answer = command.action(arguments);
        if (command.newState != SameState) gameRecord.state = command.newState;
        return answer;
    }
    Move move = parseMove(line);
    // A game as long as the record holds takes no further move rather than overrunning it.
    if (move != NoMove && gameRecordFull() && gameRecord.state != Pondering &&
        gameRecord.state != Thinking) {
        printText("Illegal move: %s\n", line);
        move = NoMove;
    }
    return useMove(move);
}
