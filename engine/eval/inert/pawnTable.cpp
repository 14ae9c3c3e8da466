// The Inert evaluation's pawn table: pawn structure for both sums, passed files and the king
// shelter values of the three slots per side. 2^18 entries of six 32-bit words, shared by all
// threads without locks; check words derived from the pawn key reject torn or foreign entries.
#include <atomic>

#include "engine/eval/evaluate.h"
#include "engine/eval/inert/inertEval.h"
#include "engine/position/tables.h"

namespace {

// Scores pawn structure and king shelter once per pawn formation and keeps the result in a table
// shared by all threads. probeInertPawns picks an entry by the low 18 bits of the pawn key, checks
// it against the higher bits, and on a miss calls analyseInertPawns and overwrites the entry. Word
// 0 ties the key's upper half to words 2-5, while word 1 holds the passed files with a check of
// its own. The shelter tables must be built before the first probe.
struct InertPawnEntry {
    std::atomic<uint32_t> words[6];
};
InertPawnEntry inertPawnTable[InertPawnEntries];

constexpr int candidateA[8] = {0, 0, 0, 764, 2262, 4526, 7526, 7526};
constexpr int candidateB[8] = {36, 36, 36, 362, 1002, 1970, 3252, 3252};


// Packs a 3 x 4 block of squares into 12 bits, with ranks counted from `colour`'s side even when
// the pawns are the enemy's. White pawns on f2, g3 and h2 with firstFile 5 set bits 0, 4 and 2,
// giving 21.
int shelterPattern(Bitboard pawns, int firstFile, int colour) {
    int pattern = 0;
    for (int rank = 0; rank < 4; ++rank) {
        const int boardRank = colour == White ? 1 + rank : 6 - rank;
        for (int f = 0; f < 3; ++f) {
            if (pawns & squareBit[makeSquare(firstFile + f, boardRank)]) pattern |= 1 << (3 * rank + f);
        }
    }
    return pattern;
}

}  // namespace

InertPawns analyseInertPawns(const Board& board) {
    InertPawns result{};
    const Bitboard allPawns = piecesOf(board, Pawn, White) | piecesOf(board, Pawn, Black);
    int a = 0, b = 0;
    for (int colour = 0; colour < 2; ++colour) {
        const int enemy = colour ^ 1, sign = colour == White ? 1 : -1;
        const Bitboard own = piecesOf(board, Pawn, colour), theirs = piecesOf(board, Pawn, enemy);
        for (Bitboard set = own; set; set = withoutLowest(set)) {
            const int s = lowestSquare(set), r = relativeRank(s, colour);
            const Bitboard file = fileMask[fileOf(s)];
            // Counts pawns of both colours, so a file blocked by a friendly pawn is not open
            // either.
            const bool anyAhead = (passedPawnMask[s][colour] & file & allPawns) != 0;
            const bool doubled = ((own & ~squareBit[s]) & file) != 0;
            int pa = 0, pb = 0;
            // Each pawn on the file pays this, the front one included.
            if (doubled) pb -= 316;
            if ((adjacentFiles[s] & own) == 0) {
                // Comes on top of the doubled charge: a doubled, isolated pawn with a clear file
                // ahead scores A -2030 and B -316 - 712 = -1028.
                pb -= doubled ? 712 : 648;
                if (anyAhead) pa -= doubled ? 172 : 158;
                else pa -= doubled ? 2030 : 1846;
            } else if ((supportSquares[colour][s] & own) == 0 &&
                       ((stopAttackers[colour][s] & theirs) ||
                        ((twoAheadAttackers[colour][s] & theirs) && !(pawnAttacks[s][colour] & own)))) {
                // Reached when friendly neighbours exist but all have moved ahead, and enemy pawns
                // guard the stop square, or the one after it with no friendly pawn diagonally in
                // front.
                pa -= anyAhead ? 812 : 1744;
                pb -= 594;
            }
            // Passers are only recorded by file here and earn no bonus in these sums. A friendly
            // pawn ahead does not prevent it.
            if ((passedPawnMask[s][colour] & theirs) == 0) {
                result.passedFiles[colour] |= uint8_t(1 << fileOf(s));
            } else if (!anyAhead &&
                       popCount(passedPawnMask[s][colour] & theirs) <= popCount(supportSquares[colour][s] & own)) {
                // The pawn has at least as many helpers as enemy pawns in its way. White pawns on
                // e5 and d4 against one on d7 give the e-pawn 1 <= 1, so A +2262 and B +1002.
                pa += candidateA[r];
                pb += candidateB[r];
            }
            a += sign * pa;
            b += sign * pb;
        }
        // Slots cover files a-c, d-f and f-h, so f-file pawns count in two of them.
        constexpr int slotFirstFile[3] = {0, 3, 5};
        for (int slot = 0; slot < 3; ++slot) {
            const int ownPattern = shelterPattern(own, slotFirstFile[slot], colour);
            const int enemyPattern = shelterPattern(theirs, slotFirstFile[slot], colour);
            result.shelterSlots[colour][slot] = int16_t(shelterOwn[ownPattern] + shelterStorm[enemyPattern]);
        }
    }
    result.pawnA = int16_t(a);
    result.pawnB = int16_t(b);
    return result;
}

InertPawns probeInertPawns(const Board& board) {
    const uint64_t key = board.pawnKey;
    InertPawnEntry& entry = inertPawnTable[key & (InertPawnEntries - 1)];
    uint32_t w[6];
    // Each word loads whole, but the six together may mix two writers' results, which is why the
    // check below runs on this local copy.
    for (int i = 0; i < 6; ++i) w[i] = entry.words[i].load(std::memory_order_relaxed);
    const uint32_t keyHigh = uint32_t(key >> 32), keyMid = uint32_t(key >> 16) & 0xFFFF;
    // A real result of six zero words also counts as a miss and is simply worked out again.
    const bool cleared = (w[0] | w[1] | w[2] | w[3] | w[4] | w[5]) == 0;  // passes the check for some keys
    if (!cleared && (w[0] ^ w[2] ^ w[3] ^ w[4] ^ w[5]) == keyHigh && ((w[1] ^ (w[1] >> 16)) & 0xFFFF) == keyMid) {
        InertPawns result;
        result.passedFiles[0] = uint8_t(w[1] >> 16);
        result.passedFiles[1] = uint8_t(w[1] >> 24);
        result.pawnA = int16_t(w[2] & 0xFFFF);
        result.pawnB = int16_t(w[2] >> 16);
        result.shelterSlots[0][0] = int16_t(w[3] & 0xFFFF);
        result.shelterSlots[0][1] = int16_t(w[3] >> 16);
        result.shelterSlots[0][2] = int16_t(w[4] & 0xFFFF);
        result.shelterSlots[1][0] = int16_t(w[4] >> 16);
        result.shelterSlots[1][1] = int16_t(w[5] & 0xFFFF);
        result.shelterSlots[1][2] = int16_t(w[5] >> 16);
        return result;
    }
    const InertPawns result = analyseInertPawns(board);
    auto pack = [](int16_t low, int16_t high) { return uint32_t(uint16_t(low)) | uint32_t(uint16_t(high)) << 16; };
    const uint32_t passed = uint32_t(result.passedFiles[0]) | uint32_t(result.passedFiles[1]) << 8;
    // Folding the two halves together cancels the passed files and leaves key bits 16-31, which
    // the probe compares.
    w[1] = (keyMid ^ passed) | passed << 16;
    w[2] = pack(result.pawnA, result.pawnB);
    w[3] = pack(result.shelterSlots[0][0], result.shelterSlots[0][1]);
    w[4] = pack(result.shelterSlots[0][2], result.shelterSlots[1][0]);
    w[5] = pack(result.shelterSlots[1][1], result.shelterSlots[1][2]);
    // Must come after words 2-5 are final, since it is their XOR with the key's upper half.
    w[0] = keyHigh ^ w[2] ^ w[3] ^ w[4] ^ w[5];
    for (int i = 0; i < 6; ++i) entry.words[i].store(w[i], std::memory_order_relaxed);
    return result;
}

size_t evalCacheBytes() { return sizeof inertPawnTable; }

// Zeroed entries read as misses, so the next probe of each slot analyses afresh.
void clearInertPawnTable() {
    for (InertPawnEntry& entry : inertPawnTable) {
        for (std::atomic<uint32_t>& word : entry.words) word.store(0, std::memory_order_relaxed);
    }
}
