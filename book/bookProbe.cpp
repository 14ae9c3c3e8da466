// The engine's book probe: opens the book at each probe, walks it along the game and draws a
// move among the heaviest candidates with the engine's generator.
#include "book/bookProbe.h"

#include "book/bookFile.h"
#include "engine/buildConfig.h"
#include "engine/position/tables.h"
#include "platform/process.h"

namespace {

// Left open by a probe that found a move, closed by the next probe.
std::FILE* bookFile = nullptr;

void closeBookFile() {
    if (bookFile) std::fclose(bookFile);
    bookFile = nullptr;
}

struct Candidate {
    uint16_t field;
    uint32_t weight;
};

// Heaviest first; only strictly lighter-before-heavier pairs swap, so equal weights keep
// their file order.
void sortCandidates(Candidate* candidates, int count) {
    for (int pass = 0; pass < count - 1; ++pass) {
        for (int i = 0; i < count - 1 - pass; ++i) {
            if (candidates[i].weight < candidates[i + 1].weight) {
                Candidate lighter = candidates[i];
                candidates[i] = candidates[i + 1];
                candidates[i + 1] = lighter;
            }
        }
    }
}

}  // namespace

const char* bookFilePath() {
    if constexpr (MultiThreaded) return BookFileName;
    static char path[4352];
    if (!path[0]) std::snprintf(path, sizeof path, "%s%s", executableDirectory(), BookFileName);
    return path;
}

uint16_t pickBookMove(std::FILE* file, const Move* gameMoves, int gamePly, int choiceLimit) {
    int rootCount = 0;
    if (!readBookHeader(file, rootCount) || rootCount <= 0) return 0;

    uint16_t line[BookPlyLimit];
    int plies = gamePly < BookPlyLimit ? gamePly : BookPlyLimit;
    for (int ply = 0; ply < plies; ++ply) line[ply] = bookMoveOf(gameMoves[ply]);

    BookEntry node[BookNodeCapacity];
    int count = walkBook(file, rootCount, line, plies, node);

    // The engine ignores `avoid`: only the weight decides whether a record is offered.
    Candidate candidates[BookNodeCapacity];
    int candidateCount = 0;
    for (int i = 0; i < count; ++i) {
        if (bookWeight(node[i]) > 0) candidates[candidateCount++] = {bookMoveField(node[i]), bookWeight(node[i])};
    }
    if (candidateCount == 0) return 0;
    sortCandidates(candidates, candidateCount);

    // Only the k heaviest can be drawn: r stays below their sum, so with two candidates the
    // heavier always plays and the last-ranked of three or more never does.
    int competing = choiceLimit < candidateCount - 1 ? choiceLimit : candidateCount - 1;
    uint32_t total = 0;
    for (int i = 0; i < competing; ++i) total += candidates[i].weight;
    if (competing == 0) total = 1;
    uint32_t r = stepRandom() % total;
    if (competing == 0) return candidates[0].field;
    for (int i = 0; i < competing; ++i) {
        if (candidates[i].weight > r) return candidates[i].field;
        r -= candidates[i].weight;
    }
    return candidates[0].field;  // not reached: r < total
}

Move matchBookMove(uint16_t field, const Move* legalList, int legalCount) {
    int from = bookFrom(field);
    int to = bookTo(field);
    Move first = NoMove;
    for (int i = 0; i < legalCount; ++i) {
        Move move = legalList[i];
        if (moveFrom(move) != from || moveTo(move) != to) continue;
        // A promotion is played as a queen, whatever order the list keeps its four pieces in.
        if (movePromotion(move) == 0 || movePromotion(move) == Queen) return move;
        if (!first) first = move;
    }
    return first;
}

Move probeBook(const Move* gameMoves, int gamePly, const Move* legalList, int legalCount,
               bool computerOpponent, const char* path) {
    if (gamePly >= BookPlyLimit) return NoMove;
    int choiceLimit = computerOpponent ? BookComputerChoiceLimit : BookChoiceLimit;
    closeBookFile();
    bookFile = std::fopen(path, "rb");
    if (!bookFile) return NoMove;
    uint16_t field = pickBookMove(bookFile, gameMoves, gamePly, choiceLimit);
    if (!field) {
        closeBookFile();
        return NoMove;
    }
    return matchBookMove(field, legalList, legalCount);
}
