// Setting up the UCI game: the FEN and every move are checked on a scratch position before the
// game board is touched, so a bad command leaves the game as it was.
#include "engine/frontend/uciPosition.h"

#include <cstring>

#include "engine/frontend/fenCheck.h"
#include "engine/frontend/gameRecord.h"
#include "engine/frontend/output.h"
#include "engine/frontend/setPosition.h"
#include "engine/frontend/uciOutput.h"
#include "engine/frontend/uciWords.h"
#include "engine/position/coordinates.h"
#include "engine/position/makeMove.h"
#include "engine/position/moveGen.h"
#include "engine/position/readFen.h"
#include "engine/search/rootResult.h"
#include "engine/search/searchContext.h"

namespace {

constexpr int FenBytes = 256;
constexpr int FenWords = 6;

bool gameFromStart = true;

// The scratch game: the moves checked and the position they lead to.
Position scratch;
UndoRecord scratchUndo[MaxGamePlies];
Move scratchMoves[MaxGamePlies];

// The FEN words up to "moves" (or the end); answers the text after them, or nullptr when the
// FEN has too many words or is too long.
const char* collectFen(const char* text, char* fen) {
    fen[0] = 0;
    char word[UciWordBytes];
    int words = 0;
    for (;;) {
        const char* after = nextWord(text, word);
        if (after == nullptr || std::strcmp(word, "moves") == 0) return text;
        if (++words > FenWords || std::strlen(fen) + std::strlen(word) + 2 > FenBytes) return nullptr;
        if (words > 1) std::strcat(fen, " ");
        std::strcat(fen, word);
        text = after;
    }
}

// The start position, whatever its counters say.
bool isStartPosition(const char* fen) {
    size_t length = std::strlen(StartPositionText);
    if (std::strncmp(fen, StartPositionText, length) != 0) return false;
    const char* counters = skipBlankBytes(fen + length);
    return *counters == 0 || std::strcmp(counters, "0 1") == 0;
}

}  // namespace

Move findCoordinateMove(const char* word, const Move* list, int count) {
    size_t length = std::strlen(word);
    if (length != 4 && length != 5) return NoMove;
    int from = squareFromText(word);
    int to = squareFromText(word + 2);
    if (from == NoSquare || to == NoSquare) return NoMove;
    int promotion = NoPiece;
    if (length == 5) {
        char letter = word[4] >= 'A' && word[4] <= 'Z' ? char(word[4] - 'A' + 'a') : word[4];
        const char* at = std::strchr("nbrq", letter);
        if (letter == 0 || at == nullptr) return NoMove;
        promotion = Knight + int(at - "nbrq");
    }
    for (int i = 0; i < count; ++i) {
        Move move = list[i];
        if (moveFrom(move) == from && moveTo(move) == to && movePromotion(move) == promotion) {
            return move;
        }
    }
    return NoMove;
}

void setUciPosition(const char* text) {
    char word[UciWordBytes];
    char fen[FenBytes];
    const char* rest = nextWord(text, word);
    if (rest == nullptr) {
        printInfoString("position needs startpos or fen; position unchanged");
        return;
    }
    if (std::strcmp(word, "startpos") == 0) {
        std::strcpy(fen, StartPositionText);
    } else if (std::strcmp(word, "fen") == 0) {
        rest = collectFen(rest, fen);
        if (rest == nullptr) {
            printInfoString("broken FEN: too many fields; position unchanged");
            return;
        }
        if (const char* problem = fenProblem(fen)) {
            printText("info string broken FEN: %s; position unchanged\n", problem);
            return;
        }
    } else {
        printInfoString("position needs startpos or fen, not ", word);
        return;
    }
    const char* after = nextWord(rest, word);
    if (after != nullptr && std::strcmp(word, "moves") != 0) {
        printText("info string unexpected word in position: %s; position unchanged\n", word);
        return;
    }
    rest = after;
    readFen(scratch, fen);
    int plies = 0;
    while (rest != nullptr && (rest = nextWord(rest, word)) != nullptr) {
        if (plies == MaxGamePlies) {
            printText("info string the game is longer than %i plies; position unchanged\n",
                      int32_t(MaxGamePlies));
            return;
        }
        Move list[MoveListCapacity];
        int count = legalMoves(scratch.board, list);
        Move move = findCoordinateMove(word, list, count);
        if (move == NoMove) {
            printText("info string illegal move in position: %s; position unchanged\n", word);
            return;
        }
        saveState(scratch, scratchUndo[plies]);
        makeMove(scratch, scratchUndo[plies], move, -1);
        scratchMoves[plies++] = move;
    }
    // Checked: now the game itself. A new side to move has no use for the last search's score
    // as the centre of its first window.
    int previousSide = gameBoard().sideToMove;
    readFen(gameContext(), fen);
    gameRecord.gamePly = 0;
    for (int i = 0; i < plies; ++i) gameMake(scratchMoves[i]);
    refreshLegalMoves();
    if (gameBoard().sideToMove != previousSide) rootBestScore = 0;
    gameFromStart = isStartPosition(fen);
}

void startUciGame() {
    setPosition(StartPositionText);
    refreshLegalMoves();
    gameFromStart = true;
}

bool uciGameFromStart() { return gameFromStart; }
