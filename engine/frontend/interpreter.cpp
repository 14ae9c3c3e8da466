// Recognising commands, reading their arguments, carrying them out, and reading moves.
#include "engine/frontend/interpreter.h"

#include <cstring>

#include "engine/frontend/commandLoop.h"
#include "engine/frontend/gameRecord.h"
#include "engine/frontend/output.h"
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

struct Command {
    const char* word;
    int32_t precondition;  // the state the command needs, or AnyState
    int32_t newState;      // the state it leaves, or SameState
    int (*action)(const CommandArguments& arguments);  // answers 1 when a search must stop
};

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
    gameRecord.levelIncrement = a.number[2];
    return 0;
}
int doPost(const CommandArguments&) { setFlag(postOn, true); return 0; }
int doNopost(const CommandArguments&) { setFlag(postOn, false); return 0; }
int doSt(const CommandArguments& a) {
    gameRecord.fixedMoveTime = int32_t(uint32_t(a.number[0]) * 1000u);
    return 0;
}
int doSd(const CommandArguments& a) { gameRecord.maxDepth = a.number[0]; return 0; }
int doXboard(const CommandArguments&) {
    writeText("feature setboard=1\nfeature done=1\r\n");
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
int doForce(const CommandArguments&) { setFlag(forceMode, true); return 1; }
int doRemove(const CommandArguments&) { takeBack(2); return 1; }
int doUndo(const CommandArguments&) { takeBack(1); return 1; }

// Matched in this order.
constexpr Command commands[] = {
    {"otim", AnyState, SameState, doOtim},
    {"time", AnyState, SameState, doTime},
    {"computer", AnyState, SameState, doComputer},
    {"easy", AnyState, SameState, doEasy},
    {"hard", AnyState, SameState, doHard},
    {"level", AnyState, SameState, doLevel},
    {"post", AnyState, SameState, doPost},
    {"nopost", AnyState, SameState, doNopost},
    {"st", AnyState, SameState, doSt},
    {"sd", AnyState, SameState, doSd},
    {"xboard", AnyState, SameState, doXboard},
    {"go", Waiting, Thinking, doNothing},
    {"setboard", Waiting, NewGame, doSetboard},
    {"?", Thinking, SameState, doStop},
    {"force", AnyState, Waiting, doForce},
    {"new", AnyState, NewGame, doNew},
    {"remove", AnyState, SameState, doRemove},
    {"undo", AnyState, SameState, doUndo},
    {"quit", AnyState, Quit, doStop},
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
            return 0;
        default:
            return 0;
    }
}

}  // namespace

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
    for (const Command& command : commands) {
        const char* argumentStart;
        if (!matchesWord(line, command.word, &argumentStart)) continue;
        CommandArguments arguments = readArguments(argumentStart);
        if (command.precondition != AnyState && gameRecord.state != command.precondition) return 0;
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
