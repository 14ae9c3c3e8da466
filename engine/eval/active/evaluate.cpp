// The Active evaluation frame: cache probe, material, the low-material and pawnless paths, the
// sum of the terms in order, opposite-bishop and can-win rules, sign flip, cache store and the
// fifty-move scaling.
#include "engine/eval/evaluate.h"

#include <algorithm>
#include <cstdlib>

#include "engine/eval/evalCache.h"
#include "engine/eval/active/evalTables.h"
#include "engine/eval/active/evalTerms.h"
#include "engine/eval/active/kingSafety.h"
#include "engine/eval/active/lowMaterial.h"
#include "engine/eval/active/passedPawns.h"
#include "engine/eval/pawnGeometry.h"
#include "engine/eval/active/pawnStructure.h"
#include "engine/eval/active/pieces.h"
#include "engine/eval/active/searchStart.h"
#include "platform/memory.h"

namespace {

// One frame serves two callers: evaluate runs it with the caches, evaluateTerms without them. It
// records each contribution in EvalTerms and sums them in White's view, turning to the side to
// move only at the end. Both callers pass zeroed terms, because the frame sets only those its path
// reaches and adds the others as they stand. Cached scores are kept before the fifty-move scaling,
// which is applied on the way out.
constexpr int LowMaterialLimit = 12;
constexpr int OppositeBishopsMaterialLimit = 11;
constexpr int OppositeBishopsClearLead = 200;
constexpr int BishopOnly = 3;
constexpr int FiftyMoveScalingFrom = 50;

// The score shrinks linearly from 50 plies without progress to 0 at 100.
int fiftyMoveScaled(int score, int halfmoveClock) {
    if (halfmoveClock < FiftyMoveScalingFrom) return score;
    // Multiplying before dividing keeps the precision: a score of 80 at clock 75 gives 25 * 80 /
    // 50 = 40. At 50 the factor is exactly one, so there is no jump, and the min holds later
    // clocks at 0.
    return (100 - std::min(halfmoveClock, 100)) * score / 50;
}

// One bishop each on squares of different colours: the lead counts for less.
int oppositeBishops(const Board& board, const MaterialInfo& material, int score) {
    const int* pieceMaterial = material.pieceMaterial;
    if (pieceMaterial[White] > OppositeBishopsMaterialLimit || pieceMaterial[Black] > OppositeBishopsMaterialLimit)
        return score;
    if (material.bishopCount[White] != 1 || material.bishopCount[Black] != 1) return score;
    Bitboard whiteBishops = piecesOf(board, Bishop, White);
    Bitboard blackBishops = piecesOf(board, Bishop, Black);
    // The counts come from the material signature and the squares from the board; this keeps
    // lowestSquare from being asked about an empty set.
    if (!whiteBishops || !blackBishops) return score;
    if (isDarkSquare(lowestSquare(whiteBishops)) == isDarkSquare(lowestSquare(blackBishops))) return score;
    int lead = material.materialScore;
    bool bishopsOnly = pieceMaterial[White] == BishopOnly && pieceMaterial[Black] == BishopOnly;
    // With a small material lead only the bare-bishop case is reduced, to a quarter: 81 becomes
    // 20. The shift rounds down, so -81 becomes -21.
    if (std::abs(lead) <= OppositeBishopsClearLead) return bishopsOnly ? score >> 2 : score;
    if (bishopsOnly) return score >> 1;
    // Material keeps its full value and only the rest is halved: a lead of 300 within a score of
    // 380 gives 300 + 40 = 340.
    if (pieceMaterial[White] == pieceMaterial[Black]) return lead + ((score - lead) >> 1);
    return score;
}

int evaluateFrame(const Board& board, EvalTerms& terms, bool useCaches) {
    int halfmoveClock = board.state.halfmoveClock;
    if (useCaches) {
        // Most positions miss the evaluation cache but find their pawns cached: the pawn
        // record's wait overlaps the probe's.
        prefetchPawnCache(board.pawnKey);
        int cached = probeEvalCache(board.key, board.materialSig);
        // The clock is not part of the lookup, so a stored score is scaled with this board's own
        // clock.
        if (cached != EmptyCachedScore) return fiftyMoveScaled(cached, halfmoveClock);
    }

    // Material.
    MaterialInfo material = readMaterial(board.materialSig);
    terms.material = material.materialScore;
    terms.trade = tradeCorrection(material);
    int score = terms.material + terms.trade;
    // readMaterial sees only the signature, so pawns and king squares are filled in from the board
    // before the terms that receive material run.
    material.allPawns = pawnsOf(board, White) | pawnsOf(board, Black);
    material.kingRef[Black] = board.kingSquare[Black];
    material.kingRef[White] = board.kingSquare[White];

    // Low material.
    int canWin = BothCanWin;
    if (material.pieceMaterial[White] <= LowMaterialLimit && material.pieceMaterial[Black] <= LowMaterialLimit) {
        canWin = lowMaterialCanWin(board, material);
        terms.stalemateTrap = isStalemateTrap(board, material);
        if (terms.stalemateTrap) canWin = 0;
        terms.canWin = canWin;
        // Without pawns the frame goes on even when neither side can win, and the pawnless path
        // reduces the score instead.
        if (canWin == 0 && material.allPawns) {
            terms.exit = EvalExit::LowMaterialDraw;
            return 0;
        }
    }
    terms.canWin = canWin;

    // No pawns: drive the weaker king, and quarter a lead that cannot win.
    if (!material.allPawns) {
        terms.exit = EvalExit::Pawnless;
        terms.pawnless = pawnlessEnding(board, material);
        score += terms.pawnless;
        int unscaled = score;
        // A lead counts a quarter when its owner cannot win: 320 becomes 80. At most one of the
        // two lines applies, since the shift never changes the sign.
        if (score > 0 && !(canWin & WhiteCanWin)) score >>= 2;
        if (score < 0 && !(canWin & BlackCanWin)) score >>= 2;
        terms.canWinCut = score - unscaled;
        terms.whiteView = score;
        return board.sideToMove == White ? score : -score;
    }

    // Pawns, passers and majorities.
    PawnInfo record;
    // Either call has to come before the terms below, which read the passed files and other
    // findings from record.
    terms.pawnStructure = useCaches ? pawnStructure(board, record, material)
                                    : analysePawnStructure(board, record, material);
    if (record.passedFiles[Black] | record.passedFiles[White]) {
        terms.passers = passerTerms(board, material, record);
        // The race is considered only when a side without pieces faces an enemy passed pawn.
        if ((!hasPieces(material, White) && record.passedFiles[Black]) ||
            (!hasPieces(material, Black) && record.passedFiles[White]))
            terms.race = pawnRace(board, record, material);
    }
    terms.majority = majorityTerm(record, material);
    if (!hasPieces(material, White) && !hasPieces(material, Black)) terms.kingCutOff = kingCutOff(board, record);
    else terms.spreadPassers = spreadPassers(record, material);

    // Pieces and kings.
    terms.trappedBishops = trappedBishops(board);
    // The development terms depend on rootCastling, which is not an argument here, so the same
    // board can score differently under other root rights.
    if (rootCastling & (CastleBlackShort | CastleBlackLong))
        terms.developmentBlack = development(board, record, Black);
    if (rootCastling & (CastleWhiteShort | CastleWhiteLong))
        terms.developmentWhite = development(board, record, White);
    // Exactly one of the two king terms is computed; the other stays zero in the sum.
    if (material.endgame == 0) terms.shelter = kingShelter(board, record, material);
    else terms.endgameKings = endgameKings(board, material);
    terms.backRank = backRank(board);
    terms.pieces = pieceTerms(board, material, record, terms.attackPoints);
    // Must follow pieceTerms, which is handed the attackPoints array that this call turns into a
    // score.
    terms.kingAttack = kingAttack(material, terms.attackPoints);
    terms.shelterIndex[Black] = material.shelter[Black];
    terms.shelterIndex[White] = material.shelter[White];

    score += terms.pawnStructure + terms.passers + terms.race + terms.majority + terms.kingCutOff +
             terms.spreadPassers + terms.trappedBishops + terms.developmentBlack + terms.developmentWhite +
             terms.shelter + terms.endgameKings + terms.backRank + terms.pieces + terms.kingAttack;

    int scaled = oppositeBishops(board, material, score);
    terms.oppositeBishops = scaled - score;
    score = scaled;
    int beforeCanWin = score;
    // A score favouring the side that cannot win is cut to zero. The case where neither can win
    // has already returned, with or without pawns.
    if (canWin == BlackCanWin && score > 0) score = 0;
    if (canWin == WhiteCanWin && score < 0) score = 0;
    terms.canWinCut = score - beforeCanWin;
    terms.whiteView = score;

    if (board.sideToMove == Black) score = -score;
    // Stored from the mover's side and before the scaling, matching what the probe above expects
    // to find.
    if (useCaches) storeEvalCache(board.key, board.materialSig, score);
    return fiftyMoveScaled(score, halfmoveClock);
}

}  // namespace

void prefetchEvaluation(uint64_t key) { prefetchEvalCache(key); }

void clearEvalCaches() {
    // Both caches are probed at random, so large pages spare most address-translation misses.
    // The advice must come before the pages are first touched; renewing it costs nothing.
    adviseLargePages(evalCache, sizeof evalCache);
    adviseLargePages(pawnCache, sizeof pawnCache);
    clearEvalCache();
    clearPawnCache();
}

size_t evalCacheBytes() { return sizeof evalCache + sizeof pawnCache; }

int evaluate(const Board& board) {
    EvalTerms terms{};
    return evaluateFrame(board, terms, true);
}

int evaluateTerms(const Board& board, EvalTerms& terms) {
    // Clears whatever an earlier call left, since terms the path skips would otherwise enter the
    // sum.
    terms = EvalTerms{};
    terms.final = evaluateFrame(board, terms, false);
    return terms.final;
}
