// Pawn structure: the analysis of one pawn configuration (per-pawn terms, counters, shelter
// bytes and majority flags), the pawn cache around it, and the majority term.
#include "engine/eval/active/pawnStructure.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "engine/eval/active/evalTables.h"
#include "engine/eval/pawnGeometry.h"
#include "engine/eval/active/searchStart.h"
#include "platform/memory.h"

alignas(LargePageBytes) PawnCacheEntry pawnCache[PawnCacheEntries];

namespace {

// Pawn square values from White's side, a1 first; Black reads square XOR 63.
constexpr int16_t pawnPst[64] = {
    0,  0,  0,  0,  0,  0,  0,  0,     //
    0,  3,  6,  -7, -7, 6,  3,  0,     //
    3,  6,  9,  12, 12, 9,  6,  3,     //
    6,  9,  12, 15, 15, 12, 9,  6,     //
    9,  12, 15, 18, 18, 15, 12, 9,     //
    22, 25, 28, 31, 31, 28, 25, 22,    //
    25, 28, 31, 34, 34, 31, 28, 25,    //
    0,  0,  0,  0,  0,  0,  0,  0,     //
};
constexpr int passedBonus[8] = {0, 8, 16, 32, 60, 120, 160, 0};          // by relative rank
constexpr int doubledPenalty[8] = {0, 0, 5, 10, 20, 25, 30, 0};          // by pawns on the file
constexpr int isolatedPenalty[9] = {0, 12, 24, 56, 66, 80, 90, 100, 110};  // by isolated pawns
constexpr int isolatedOpenPenalty[9] = {0, 5, 10, 15, 20, 25, 30, 35, 40};
constexpr int lockedPenalty[9] = {0, 0, 6, 24, 40, 64, 80, 94, 96};     // by locked pairs
constexpr int blockedDuoBonus[8] = {0, 0, 0, 0, 0, 16, 24, 0};          // by relative rank
constexpr int shelterOpenWeight[4] = {0, 8, 13, 16};
constexpr int shelterHalfWeight[4] = {0, 3, 7, 9};

constexpr int BackwardPenalty = 12;
constexpr int BackwardTwiceAttackedPenalty = 20;
constexpr int DuoBonus = 2;
constexpr int ImmobilePenaltyPerPawn = 12;
constexpr int MobileWanted = 3;
constexpr int ManyPawns = 5;
constexpr int LockedPawnsFrom = 6;
constexpr int CentreShelterGap = 7;

Bitboard bitAt(int file, int rank) { return squareBit[makeSquare(file, rank)]; }
Bitboard ranksBelow(int rank) { return rank == 0 ? 0 : ~0ULL >> (64 - 8 * rank); }
Bitboard ranksAbove(int rank) { return rank == 7 ? 0 : ~0ULL << (8 * (rank + 1)); }
// The ranks beyond `square`'s rank as `colour` advances, and those behind it.
Bitboard ranksAhead(int square, int colour) {
    return colour == White ? ranksAbove(rankOf(square)) : ranksBelow(rankOf(square));
}
Bitboard ranksBehind(int square, int colour) { return ranksAhead(square, otherColour(colour)); }

// The squares that a set of one colour's pawns attacks once and twice: the analysis asks how
// many pawns attack a square far too often to count them one square at a time.
struct PawnCover {
    Bitboard once;
    Bitboard twice;
};

PawnCover coverOf(Bitboard pawns, int colour) {
    constexpr Bitboard notFileA = ~0x0101010101010101ULL;
    constexpr Bitboard notFileH = ~0x8080808080808080ULL;
    Bitboard towardA = colour == White ? (pawns & notFileA) << 7 : (pawns & notFileA) >> 9;
    Bitboard towardH = colour == White ? (pawns & notFileH) << 9 : (pawns & notFileH) >> 7;
    return {towardA | towardH, towardA & towardH};
}

int coverCount(const PawnCover& cover, int square) {
    return int((cover.once >> square) & 1) + int((cover.twice >> square) & 1);
}

// One analysis of a pawn configuration.
struct PawnAnalysis {
    const Board& board;
    PawnInfo& record;
    Bitboard pawns[2];
    Bitboard reach[2];  // squares each colour's pawns can walk to safely
    PawnCover cover[2];       // of each colour's pawns
    PawnCover reachCover[2];  // of pawns standing on each colour's reach squares
    int isolated[2];
    int isolatedOpen[2];
    int mobile[2];
};

// Number of `colour`'s pawns that attack `square`.
int attackers(const PawnAnalysis& analysis, int square, int colour) {
    return coverCount(analysis.cover[colour], square);
}

// Pawns of `colour` standing on reach squares from which they would attack `square`.
int reachDefenders(const PawnAnalysis& analysis, int square, int colour) {
    return coverCount(analysis.reachCover[colour], square);
}

template <int colour>
void buildReachSet(PawnAnalysis& analysis) {
    Bitboard allPawns = analysis.pawns[Black] | analysis.pawns[White];
    int enemy = otherColour(colour);
    analysis.reach[colour] = 0;
    for (Bitboard set = analysis.pawns[colour]; set; set = withoutLowest(set)) {
        int square = lowestSquare(set);
        analysis.record.pawnFiles[colour] |= uint8_t(1 << fileOf(square));
        // White walks from ranks 2 to 6, Black down to rank 3.
        auto inWalk = [&](int s) {
            return colour == White ? rankOf(s) >= 1 && rankOf(s) <= 5 : rankOf(s) >= 2;
        };
        if (!inWalk(square)) continue;
        do {
            analysis.reach[colour] |= squareBit[square];
            int front = frontSquare(square, colour);
            if (allPawns & squareBit[front]) break;
            if (attackers(analysis, front, enemy) - attackers(analysis, front, colour) > 0) break;
            square = front;
        } while (inWalk(square));
    }
}

// Can the pawn go forward without being stopped by pawns for three ranks?
template <int colour>
bool isMobile(const PawnAnalysis& analysis, int square) {
    int enemy = otherColour(colour);
    Bitboard allPawns = analysis.pawns[Black] | analysis.pawns[White];
    int limit = colour == White ? std::min(56, square + 24) : std::max(7, square - 24);
    for (int t = square; colour == White ? t < limit : t > limit; t = frontSquare(t, colour)) {
        int enemies = attackers(analysis, t, enemy);
        if (enemies - reachDefenders(analysis, t, colour) >= 2) return false;
        if (enemies > 0) return true;
        if (allPawns & squareBit[frontSquare(t, colour)]) return false;
    }
    return true;
}

// Can a pawn of the neighbouring file walk up beside `square` without passing a square that an
// enemy pawn attacks or that a pawn blocks?
template <int colour>
bool hasSupporterOn(const PawnAnalysis& analysis, int square, int file) {
    int enemy = otherColour(colour);
    Bitboard supporters = analysis.pawns[colour] & fileMask[file] & ranksBehind(square, colour);
    if (!supporters) return false;
    Bitboard allPawns = analysis.pawns[Black] | analysis.pawns[White];
    int last = makeSquare(file, rankOf(square)) - (colour == White ? 8 : -8);
    int step = mostAdvanced(supporters, colour);
    for (;; step = frontSquare(step, colour)) {
        if (attackers(analysis, step, enemy) > 0) return false;
        if (step == last) return true;
        if (allPawns & squareBit[frontSquare(step, colour)]) return false;
    }
}

// Backward pawn penalty (0 when the pawn is not backward).
template <int colour>
int backwardPenalty(const PawnAnalysis& analysis, int square) {
    int enemy = otherColour(colour);
    if (relativeRank(square, colour) == 7) return 0;  // a pawn on its last rank (set-up only)
    if (attackers(analysis, square, colour) > attackers(analysis, square, enemy)) return 0;
    int front = frontSquare(square, colour);
    int enemies = attackers(analysis, front, enemy);
    int defenders = attackers(analysis, front, colour);
    if (enemies == 0 || enemies < defenders) return 0;
    int file = fileOf(square);
    if (file > 0 && hasSupporterOn<colour>(analysis, square, file - 1)) return 0;
    if (file < 7 && hasSupporterOn<colour>(analysis, square, file + 1)) return 0;
    return enemies - defenders == 2 ? BackwardTwiceAttackedPenalty : BackwardPenalty;
}

// Candidate passer of the first kind: the pawn walks up its free file while no enemy pawn
// attacks the squares and its own pawns can cover what is attacked.
template <int colour>
bool isWalkingCandidate(const PawnAnalysis& analysis, int square) {
    int enemy = otherColour(colour);
    Bitboard own = analysis.pawns[colour];
    Bitboard theirs = analysis.pawns[enemy];
    Bitboard allPawns = own | theirs;
    if (theirs & fileMask[fileOf(square)]) return false;
    if (!(adjacentFiles[square] & own)) return false;
    if (attackers(analysis, square, enemy) != 0) return false;
    if (colour == White ? rankOf(square) > 5 : rankOf(square) < 2) return false;
    int t = square;
    int enemies = 1;
    int defenders = 0;
    for (;;) {
        if (allPawns & squareBit[frontSquare(t, colour)]) break;
        enemies = attackers(analysis, t, enemy);
        defenders = reachDefenders(analysis, t, colour);
        if (enemies > 0) break;
        t = frontSquare(t, colour);
        if (relativeRank(t, colour) == 6) break;
    }
    return enemies <= defenders && !(passedPawnMask[frontSquare(t, colour)][colour] & theirs);
}

// Candidate passer of the second kind: two own pawns beside it toward the centre against at
// most two enemy pawns there.
template <int colour>
bool isMajorityCandidate(const PawnAnalysis& analysis, int square) {
    Bitboard own = analysis.pawns[colour];
    Bitboard theirs = analysis.pawns[otherColour(colour)];
    int file = fileOf(square);
    int toward = file <= 3 ? 1 : -1;
    return (own & fileMask[file + toward]) && (own & fileMask[file + 2 * toward]) &&
           !(theirs & fileMask[file]) && !(theirs & fileMask[file + 2 * toward]) &&
           !(theirs & fileMask[file + 3 * toward]) &&
           popCount(theirs & fileMask[file + toward]) <= 2;
}

// A blocked pawn on the sixth or seventh rank with a free neighbour beside it.
template <int colour>
int blockedDuo(const PawnAnalysis& analysis, int square) {
    int relative = relativeRank(square, colour);
    if (relative != 5 && relative != 6) return 0;
    Bitboard own = analysis.pawns[colour];
    Bitboard theirs = analysis.pawns[otherColour(colour)];
    int front = frontSquare(square, colour);
    if (!(theirs & squareBit[front]) || (passedPawnMask[front][colour] & theirs)) return 0;
    Bitboard ahead = ranksAhead(square, colour);
    auto enemyAheadOn = [&](int file) { return (theirs & fileMask[file] & ahead) != 0; };
    int file = fileOf(square);
    bool right = file <= 6 && (own & squareBit[square + 1]) && !enemyAheadOn(file + 1) &&
                 (file == 6 || !enemyAheadOn(file + 2));
    bool left = file >= 1 && (own & squareBit[square - 1]) && !enemyAheadOn(file - 1) &&
                (file == 1 || !enemyAheadOn(file - 2));
    return right || left ? blockedDuoBonus[relative] : 0;
}

// The terms of one pawn, for its own side; also updates the counters and the record's files.
template <int colour>
int pawnTerms(PawnAnalysis& analysis, int square) {
    int enemy = otherColour(colour);
    int file = fileOf(square);
    Bitboard own = analysis.pawns[colour];
    Bitboard theirs = analysis.pawns[enemy];
    PawnInfo& record = analysis.record;

    record.openFiles &= uint8_t(~(1 << file));
    int value = pawnPst[colour == White ? square : square ^ 63];
    bool enemyAhead = (aheadOnFile(square, colour) & theirs) != 0;
    if (!(adjacentFiles[square] & own)) {
        analysis.isolated[colour] += 1;
        if (!enemyAhead) analysis.isolatedOpen[colour] += 1;
    } else {
        if (isMobile<colour>(analysis, square)) analysis.mobile[colour] += 1;
        if (!enemyAhead) value -= backwardPenalty<colour>(analysis, square);
        int onFile = popCount(own & fileMask[file]);
        if (onFile >= 2) value -= doubledPenalty[std::min(onFile, 7)];
        if (sideNeighbours[square] & own) value += DuoBonus;
    }

    if (!(passedPawnMask[square][colour] & theirs)) {
        int bonus = passedBonus[relativeRank(square, colour)];
        if (behindOnFile(square, colour) & own) bonus -= bonus / 2;
        record.passedFiles[colour] |= uint8_t(1 << file);
        return value + bonus;
    }
    if (isWalkingCandidate<colour>(analysis, square) || isMajorityCandidate<colour>(analysis, square))
        record.candidateFiles[colour] |= uint8_t(1 << file);
    return value + blockedDuo<colour>(analysis, square);
}

// Shelter weakness bytes of both wings for both colours.
void fillShelterBytes(PawnInfo& record, Bitboard whitePawns, Bitboard blackPawns) {
    constexpr int wingFiles[2][3] = {{7, 6, 5}, {0, 1, 2}};  // king wing, queen wing
    for (int wing = 0; wing < 2; ++wing) {
        int open = 0, halfWhite = 0, halfBlack = 0, advancedWhite = 0, advancedBlack = 0;
        for (int k = 0; k < 3; ++k) {
            int file = wingFiles[wing][k];
            Bitboard onFile = fileMask[file];
            if (!((whitePawns | blackPawns) & onFile)) {
                open += 1;
                continue;
            }
            // The third file counts only when the first two already show a weakness; White's
            // count of a file comes before Black's gate is looked at.
            auto countFile = [&](Bitboard pawns, int homeRank, int thirdRank, int& half, int& advanced) {
                if (k == 2 && advanced + halfWhite + halfBlack + open == 0) return;
                if (!(pawns & onFile)) {
                    half += 1;
                } else if (!(pawns & bitAt(file, homeRank))) {
                    advanced += (pawns & bitAt(file, thirdRank)) ? 1 : 2;
                    if (k == 1) advanced += 1;
                }
            };
            countFile(whitePawns, 1, 2, halfWhite, advancedWhite);
            countFile(blackPawns, 6, 5, halfBlack, advancedBlack);
        }
        // A connected chain on the third rank shelters almost as well as the home squares.
        int middle = wingFiles[wing][1];
        int edge = wingFiles[wing][0];
        int inner = wingFiles[wing][2];
        auto chainOn = [&](Bitboard pawns, int rank) {
            return ((pawns & bitAt(edge, rank)) && (pawns & bitAt(middle, rank))) ||
                   ((pawns & bitAt(middle, rank)) && (pawns & bitAt(inner, rank)));
        };
        if (advancedBlack != 0 && chainOn(blackPawns, 5)) advancedBlack -= 1;
        if (advancedWhite != 0 && chainOn(whitePawns, 2)) advancedWhite -= 1;
        int whiteByte = shelterHalfWeight[halfWhite] + shelterHalfWeight[halfBlack] / 2 +
                        shelterOpenWeight[open] + advancedWhite;
        int blackByte = shelterHalfWeight[halfBlack] + shelterHalfWeight[halfWhite] / 2 +
                        shelterOpenWeight[open] + advancedBlack;
        uint8_t* bytes = wing == 0 ? record.kingWing : record.queenWing;
        bytes[White] = uint8_t(whiteByte);
        bytes[Black] = uint8_t(blackByte);
    }
    // The engine's king on the short side behind a centre that the opponent's pawns lever.
    auto has = [](Bitboard pawns, int file, int rank) { return (pawns & bitAt(file, rank)) != 0; };
    if (rootSide == Black && has(whitePawns, 3, 3) && has(whitePawns, 5, 3) &&
        (has(blackPawns, 4, 5) || has(blackPawns, 4, 6)))
        record.kingWing[Black] += CentreShelterGap;
    if (rootSide == White && has(blackPawns, 3, 4) && has(blackPawns, 5, 4) &&
        (has(whitePawns, 4, 1) || has(whitePawns, 4, 2)))
        record.kingWing[White] += CentreShelterGap;
}

uint8_t majorityFlagsOf(const PawnInfo& record, const MaterialInfo& material) {
    int white = outsideNear[record.candidateFiles[White]][record.pawnFiles[Black]] |
                outsideFar[record.passedFiles[White]][record.pawnFiles[Black]];
    int black = outsideNear[record.candidateFiles[Black]][record.pawnFiles[White]] |
                outsideFar[record.passedFiles[Black]][record.pawnFiles[White]];
    if (white == 0 && black == 0) {
        int blackGap = widestGap[record.candidateFiles[Black] | record.passedFiles[Black]];
        int whiteGap = widestGap[record.candidateFiles[White] | record.passedFiles[White]];
        if (blackGap < whiteGap) return BlackGapSmaller;
        if (whiteGap < blackGap) return WhiteGapSmaller;
        return 0;
    }
    if (white == 0) {
        if (black == 1) return material.pawnCount[Black] > 1 ? BlackOutside : 0;
        return BlackOutsideTwice;
    }
    if (black == 0) {
        if (white == 1) return material.pawnCount[White] > 1 ? WhiteOutside : 0;
        return WhiteOutsideTwice;
    }
    return 0;
}

}  // namespace

int analysePawnStructure(const Board& board, PawnInfo& record, const MaterialInfo& material) {
    PawnAnalysis analysis{board, record, {pawnsOf(board, Black), pawnsOf(board, White)}, {0, 0}, {}, {},
                          {0, 0}, {0, 0}, {0, 0}};
    std::memset(record.pawnFiles, 0, offsetof(PawnInfo, openFiles) - offsetof(PawnInfo, pawnFiles));
    record.openFiles = 0xFF;
    for (int colour = Black; colour <= White; ++colour)
        analysis.cover[colour] = coverOf(analysis.pawns[colour], colour);
    buildReachSet<Black>(analysis);
    buildReachSet<White>(analysis);
    for (int colour = Black; colour <= White; ++colour)
        analysis.reachCover[colour] = coverOf(analysis.reach[colour], colour);

    int score = 0;
    for (Bitboard set = analysis.pawns[Black]; set; set = withoutLowest(set))
        score -= pawnTerms<Black>(analysis, lowestSquare(set));
    for (Bitboard set = analysis.pawns[White]; set; set ^= squareBit[highestSquare(set)])
        score += pawnTerms<White>(analysis, highestSquare(set));

    auto capped = [](int count) { return std::min(count, 8); };
    score += isolatedPenalty[capped(analysis.isolated[Black])] -
             isolatedPenalty[capped(analysis.isolated[White])] +
             isolatedOpenPenalty[capped(analysis.isolatedOpen[Black])] -
             isolatedOpenPenalty[capped(analysis.isolatedOpen[White])];
    if (material.pawnCount[Black] >= ManyPawns && material.pawnCount[White] >= ManyPawns) {
        if (analysis.mobile[Black] < MobileWanted)
            score += ImmobilePenaltyPerPawn * (MobileWanted - analysis.mobile[Black]);
        if (analysis.mobile[White] < MobileWanted)
            score -= ImmobilePenaltyPerPawn * (MobileWanted - analysis.mobile[White]);
    }
    // Against a human the engine avoids locking the position up.
    if (!isComputerOpponent() && material.pawnCount[rootSide] >= LockedPawnsFrom) {
        int locked = popCount(analysis.pawns[White] & (analysis.pawns[Black] >> 8));
        int penalty = lockedPenalty[capped(locked)];
        score += rootSide == White ? -penalty : penalty;
    }
    fillShelterBytes(record, analysis.pawns[White], analysis.pawns[Black]);
    record.majorityFlags = majorityFlagsOf(record, material);
    return score;
}

namespace {

// Binds the four data words to the key word, so that words of two different writes do not pass
// the key check together.
uint32_t dataHash(const uint32_t words[5]) {
    uint64_t first = (uint64_t(words[1]) << 32 | words[2]) * 0x9E3779B97F4A7C15ULL;
    uint64_t second = (uint64_t(words[3]) << 32 | words[4]) * 0xC2B2AE3D27D4EB4FULL;
    uint64_t mixed = first ^ (second >> 29 | second << 35);
    mixed *= 0x165667B19E3779F9ULL;
    return uint32_t(mixed >> 32) ^ uint32_t(mixed);
}

}  // namespace

void clearPawnCache() {
    for (PawnCacheEntry& entry : pawnCache)
        for (std::atomic<uint32_t>& word : entry.words) word.store(0, std::memory_order_relaxed);
}

int pawnStructure(const Board& board, PawnInfo& record, const MaterialInfo& material) {
    PawnCacheEntry& entry = pawnCache[board.pawnKey & (PawnCacheEntries - 1)];
    uint32_t keyHigh = uint32_t(board.pawnKey >> 32);
    uint16_t keyMid = uint16_t(board.pawnKey >> 16);

    uint32_t words[5];
    for (int i = 0; i < 5; ++i) words[i] = entry.words[i].load(std::memory_order_relaxed);
    words[0] ^= dataHash(words);
    std::memcpy(&record, words, sizeof record);
    if (record.keyHigh == keyHigh && record.keyMid == keyMid) return record.score;

    int score = analysePawnStructure(board, record, material);
    record.keyHigh = keyHigh;
    record.keyMid = keyMid;
    record.score = int16_t(score);
    std::memcpy(words, &record, sizeof record);
    words[0] ^= dataHash(words);
    for (int i = 0; i < 5; ++i) entry.words[i].store(words[i], std::memory_order_relaxed);
    return score;
}

int majorityTerm(const PawnInfo& record, const MaterialInfo& material) {
    int flags = record.majorityFlags;
    int againstBlack = outsideWeight[material.pieceMaterial[Black]];
    int againstWhite = outsideWeight[material.pieceMaterial[White]];
    int score = 0;
    if (flags & WhiteOutsideTwice) score += 2 * againstBlack;
    else if (flags & WhiteOutside) score += againstBlack;
    if (flags & BlackOutsideTwice) score -= 2 * againstWhite;
    else if (flags & BlackOutside) score -= againstWhite;
    if (flags & BlackGapSmaller) score += 3 * againstBlack;
    else if (flags & WhiteGapSmaller) score -= 3 * againstWhite;
    return score;
}
