// The Passive evaluation frame: evaluation cache, material table, mate against a bare king,
// opening and endgame sums, phase interpolation, draw scaling, sign and fifty-move scaling.
#include "engine/eval/evaluate.h"

#include <algorithm>

#include "engine/eval/bareKingDrive.h"
#include "engine/eval/evalCache.h"
#include "engine/eval/passive/passiveEval.h"
#include "engine/eval/passive/pawnTable.h"
#include "engine/eval/pawnGeometry.h"
#include "engine/eval/squareColours.h"
#include "engine/position/tables.h"

namespace {

// Turns a position into a score for the side to move, reusing a cached one where possible.
// evaluate probes the cache, calls passiveEvaluate on a miss, stores the result and applies the
// fifty-move scaling last. passiveEvaluate first tries the bare-king mate, then sums opening and
// endgame parts from White's view, blends them by phase, scales for drawish material and flips the
// sign for Black to move. Probes and clears go through three tables: evaluation cache, material
// and pawns.
constexpr int TempoMg = 20, TempoEg = 10;

int fiftyMoveScaled(int score, int halfmoveClock) {
    if (halfmoveClock < 50) return score;
    // The factor is 1 at clock 50 and 0 from 100 on: a score of 80 at clock 75 becomes 25 * 80 /
    // 50 = 40. Smaller clocks return early because the formula would enlarge the score.
    return (100 - std::min(halfmoveClock, 100)) * score / 50;
}

// Forced mate against a bare king; answers false when the position needs the full evaluation.
bool bareKingMate(const Board& board, const PassiveMaterial& material, int& score) {
    int attacker;
    if (material.flags[Black] & CanMateBareKing) attacker = Black;
    else if (material.flags[White] & CanMateBareKing) attacker = White;
    else return false;
    int drive;
    // The drive can decline, and `score` is then left unwritten, so the caller must use it only
    // after true.
    if (!bareKingDrive(board, attacker, drive)) return false;
    score = drive + material.egMaterial;
    return true;
}

}  // namespace

int passiveEvaluate(const Board& board, PassiveTerms* termsOut) {
    // Lets the code below fill terms without testing for null. The full path never sets
    // terms.exit, so callers should pass a fresh struct.
    PassiveTerms scratch;
    PassiveTerms& terms = termsOut ? *termsOut : scratch;
    const PassiveMaterial material = probeMaterial(board.materialSig, int8_t(board.state.eval.gamePhase));
    const int sign = board.sideToMove == White ? 1 : -1;
    int v;
    if (bareKingMate(board, material, v)) {
        terms.exit = PassiveExit::BareKingMate;
    } else {
        const PassivePawns pawns = probePassivePawns(board);
        terms.material = {material.mgMaterial, material.egMaterial};
        terms.pieceSquares = {board.eval.pstSum[0], board.eval.pstSum[1]};
        terms.pawns = {pawns.mgPawns, pawns.egPawns};
        // Scales are in sixteenths, Black's exponent in the low three bits and White's in the next
        // three.
        int scale[2] = {scaleOfExponent(material.scaleExp & 7), scaleOfExponent(material.scaleExp >> 3 & 7)};
        applyEndgameRecognisers(board, material, scale);
        // Neither side can win, so the costly terms are skipped. whiteView and final are not
        // written on this exit.
        if (scale[0] == 0 && scale[1] == 0) {
            terms.exit = PassiveExit::ScaledToZero;
            terms.scale[0] = terms.scale[1] = 0;
            return 0;
        }
        // Signed to White's view like the other parts; the closing multiplication by sign makes it
        // a bonus for the mover.
        terms.tempo = {sign * TempoMg, sign * TempoEg};
        terms.patterns = patternTerms(board);
        terms.passers = passedPawnTerms(board, pawns);
        const Bitboard pawnReach[2] = {pawnAttackSpan(pawnsOf(board, Black), Black), pawnAttackSpan(pawnsOf(board, White), White)};
        addPieceTerms(board, pawnReach, terms);
        for (int colour = 0; colour < 2; ++colour) {
            if (material.flags[colour] & KingSafetyMatters)
                terms.kingSafety[colour] = kingSafetyPenalty(board, material, colour);
        }
        const PhasePair* parts[] = {&terms.material, &terms.pieceSquares, &terms.pawns, &terms.tempo,
                                    &terms.patterns, &terms.passers, &terms.knights, &terms.bishops,
                                    &terms.rooks, &terms.queens};
        // Each penalty belongs to that colour's own king, so Black's counts for White. King safety
        // enters the opening sum only.
        int mg = terms.kingSafety[Black] - terms.kingSafety[White], eg = 0;
        for (const PhasePair* part : parts) mg += part->mg, eg += part->eg;
        terms.phase256 = material.phase256;
        // phase256 runs from 0 (all opening) to 256 (all endgame): mg 100 and eg 40 at 64 give
        // (-3840 + 25600) >> 8 = 85.
        v = ((eg - mg) * material.phase256 + mg * 256) >> 8;
        terms.interpolated = v;
        if ((material.flags[Black] & OppositeBishopsPossible) && bishopsOnOppositeColours(board)) {
            for (int& s : scale) {
                // Only a full scale is halved; one already reduced by the material or the
                // recognisers stays as it is.
                if (s == 16) s = 8;
            }
        }
        terms.scale[0] = scale[0];
        terms.scale[1] = scale[1];
        // The side that is ahead has its own scale applied, as it is the one that must be able to
        // win.
        if (v > 0) v = (v * scale[White]) >> 4;
        else if (v < 0) v = (v * scale[Black]) >> 4;
        // The bare-king score above bypasses this limit.
        v = std::clamp(v, -MateThreshold, MateThreshold);
    }
    terms.whiteView = v;
    terms.final = sign * v;
    return terms.final;
}

void buildEvalTables() {
    buildPassivePst();
    buildKingZones();
}

void prefetchEvaluation(uint64_t key) { prefetchEvalCache(key); }

size_t evalCacheBytes() {
    return sizeof evalCache + sizeof passiveMaterialTable + sizeof passivePawnTable;
}

// Resets the same three tables that evalCacheBytes counts; a new cache belongs in both.
void clearEvalCaches() {
    clearEvalCache();
    clearMaterialTable();
    clearPassivePawnTable();
}

int evaluate(const Board& board) {
    const int cached = probeEvalCache(board.key, board.materialSig);
    // Cached scores are stored before clock scaling, so one entry serves any halfmove clock.
    if (cached != EmptyCachedScore) return fiftyMoveScaled(cached, board.state.halfmoveClock);
    PassiveTerms terms;
    const int score = passiveEvaluate(board, &terms);
    // This exit returns before the store, so such positions are evaluated again on each visit.
    if (terms.exit == PassiveExit::ScaledToZero) return 0;
    storeEvalCache(board.key, board.materialSig, score);
    return fiftyMoveScaled(score, board.state.halfmoveClock);
}
