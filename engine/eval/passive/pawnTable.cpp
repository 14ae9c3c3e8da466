// Pawn structure of the Passive evaluation: passed, candidate, doubled, isolated and backward
// pawns, computed on a pawn-table miss.
#include "engine/eval/passive/pawnTable.h"

#include "engine/eval/pawnGeometry.h"
#include "engine/position/tables.h"

PassivePawnEntry passivePawnTable[PawnTableEntries];

namespace {

// Indexed by zero-based rank from the pawn's own side; the endgame bonus is twice this value.
constexpr int candidateBonus[8] = {5, 5, 5, 10, 20, 35, 55, 5};


// Own pawns on the neighbouring files on the pawn's rank and behind it.
Bitboard supportSquares(int square, int colour) {
    // passedPawnMask holds only squares ahead of the pawn, so removing it from the neighbouring
    // files leaves d1-d4 and f1-f4 for a white pawn on e4.
    const Bitboard ahead = passedPawnMask[square][colour] & ~fileMask[fileOf(square)];
    return adjacentFiles[square] & ~ahead;
}

}  // namespace

// The result must depend on the pawns alone, because probePassivePawns caches it under the pawn
// key; kings and pieces may not enter here. Scores are White's view.
PassivePawns computePassivePawns(const Board& board) {
    PassivePawns result{};
    const Bitboard allPawns = piecesOf(board, Pawn, White) | piecesOf(board, Pawn, Black);
    int mg = 0, eg = 0;
    for (int colour = 0; colour < 2; ++colour) {
        const int enemy = colour ^ 1;
        const int sign = colour == White ? 1 : -1;
        const Bitboard own = piecesOf(board, Pawn, colour), theirs = piecesOf(board, Pawn, enemy);
        for (Bitboard set = own; set; set = withoutLowest(set)) {
            const int s = lowestSquare(set);
            const int r = relativeRank(s, colour);
            const Bitboard ahead = aheadOnFile(s, colour);
            const bool open = (ahead & allPawns) == 0;
            const bool passed = (passedPawnMask[s][colour] & theirs) == 0;
            int pawnMg = 0, pawnEg = 0;
            if (passed) {
                // Only the file is recorded; passedPawnTerms scores the passer later, since its
                // bonus depends on kings and pieces. The penalties below still apply to it.
                result.passedFiles[colour] |= uint8_t(1 << fileOf(s));
            } else if (open) {
                bool candidate = true;
                // The pawn must hold both its own square and the next one. White pawns on e4 and
                // d4 against one on d6 meet one attacker and one supporter on e5, so e4 is a
                // candidate worth 10 and 20.
                for (int x : {s, frontSquare(s, colour)}) {
                    if (x < 0 || x > 63) continue;
                    const int attackers = popCount(pawnAttacks[x][colour] & theirs);
                    const int supporters = popCount(pawnAttacks[x][enemy] & own);
                    if (attackers > supporters) candidate = false;
                }
                if (candidate) {
                    pawnMg += candidateBonus[r];
                    pawnEg += 2 * candidateBonus[r];
                }
            }
            // Only a pawn with an own pawn ahead of it pays, so a doubled pair is charged once,
            // for the rear one.
            const bool doubled = (ahead & own) != 0;
            if (doubled) {
                pawnMg -= 10;
                pawnEg -= 20;
            }
            if ((adjacentFiles[s] & own) == 0) {
                pawnMg -= open ? 20 : 10;
                pawnEg -= 20;
                // The rear pawn of an isolated doubled pair loses 10 + 10 + 4 = 24 in the opening
                // and 20 + 20 + 4 = 44 in the endgame.
                if (doubled && !open) {
                    pawnMg -= 4;
                    pawnEg -= 4;
                }
            } else {
                // Only pawns count on the front square: the entry is keyed by the pawns alone,
                // so a piece there must not change it.
                const int front = frontSquare(s, colour);
                // The range test has to stay ahead of the lookups: the condition below reads
                // pawnAttacks[front] only once frontFree holds.
                const bool frontFree = front >= 0 && front < 64 && (allPawns & squareBit[front]) == 0;
                const bool defendable = (supportSquares(s, colour) & own) != 0;
                // Backward: no own neighbour level or behind can ever defend the pawn, and an
                // enemy pawn guards the square it would step to.
                if (frontFree && !defendable && (pawnAttacks[front][colour] & theirs) != 0) {
                    pawnMg -= open ? 16 : 8;
                    pawnEg -= 10;
                }
            }
            mg += sign * pawnMg;
            eg += sign * pawnEg;
        }
    }
    result.mgPawns = int16_t(mg);
    result.egPawns = int16_t(eg);
    return result;
}

PassivePawns probePassivePawns(const Board& board) {
    const uint64_t key = board.pawnKey;
    PassivePawnEntry& entry = passivePawnTable[key & (PawnTableEntries - 1)];
    const uint32_t check = entry.check.load(std::memory_order_relaxed);
    const uint32_t files = entry.files.load(std::memory_order_relaxed);
    const uint32_t scores = entry.scores.load(std::memory_order_relaxed);
    // The low key bits choose the slot; the high 32 bits are checked through the scores and bits
    // 16 to 31 through the files word.
    const uint32_t keyHigh = uint32_t(key >> 32), keyMid = uint32_t(key >> 16) & 0xFFFF;
    // A cleared entry would pass the check for a key with zero upper bits; it is never a real one.
    const bool cleared = (check | files | scores) == 0;
    // Each data word carries its own proof, so scores or files left by another key's writer fail
    // their half of the test and lead to a recomputation.
    if (!cleared && (check ^ scores) == keyHigh && ((files ^ (files >> 16)) & 0xFFFF) == keyMid) {
        PassivePawns result;
        result.passedFiles[0] = uint8_t(files >> 16);
        result.passedFiles[1] = uint8_t(files >> 24);
        result.mgPawns = int16_t(scores & 0xFFFF);
        result.egPawns = int16_t(scores >> 16);
        return result;
    }
    const PassivePawns result = computePassivePawns(board);
    const uint32_t passed = uint32_t(result.passedFiles[0]) | uint32_t(result.passedFiles[1]) << 8;
    const uint32_t newScores = uint32_t(uint16_t(result.mgPawns)) | uint32_t(uint16_t(result.egPawns)) << 16;
    entry.check.store(keyHigh ^ newScores, std::memory_order_relaxed);
    // The passed files sit in the upper half and also mask the key bits in the lower. With key
    // bits 0xABCD and a white passer on the e-file (0x1000) the word is 0x1000BBCD, and XORing its
    // halves gives 0xABCD back.
    entry.files.store((keyMid ^ passed) | passed << 16, std::memory_order_relaxed);
    entry.scores.store(newScores, std::memory_order_relaxed);
    return result;
}

// All-zero words are what the probe takes for an empty entry, so each slot is recomputed at its
// next use.
void clearPassivePawnTable() {
    for (PassivePawnEntry& entry : passivePawnTable) {
        entry.check.store(0, std::memory_order_relaxed);
        entry.files.store(0, std::memory_order_relaxed);
        entry.scores.store(0, std::memory_order_relaxed);
    }
}
