// Passed pawns against kings and pieces, pawn races and pawn-ending terms.
#include "engine/eval/active/passedPawns.h"

#include <algorithm>

#include "engine/eval/active/evalTables.h"
#include "engine/eval/pawnGeometry.h"

namespace {

// Scores passed pawns and the play of the kings around them, from White's view. The public
// functions are independent terms that share no state and can be called in any order. They work
// from the file sets in the pawn record, one bit per file, and where a square is needed they take
// the most advanced pawn on that file. The race and spread terms credit a side's passers only when
// the enemy has no pieces left, because a piece could stop pawns that a king cannot.
constexpr int kingSupportBonus[8] = {0, 0, 0, 0, 12, 60, 100, 0};       // by relative rank
constexpr int blockedPasserPenalty[8] = {0, 8, 12, 16, 30, 45, 60, 0};
constexpr int connectedPasserBonus[8] = {0, 0, 0, 12, 24, 48, 100, 0};

constexpr int FarConnectedBonus = 100;
constexpr int UncatchableConnectedBonus = 200;
constexpr int ConnectedNeedsPiecesBelow = 9;
constexpr int WonRaceScore = 525;
constexpr int QueeningScore = 575;
constexpr int ScorePerMove = 10;
// Larger than any real count of moves, which is at most 6, so an empty Racer loses every
// comparison in considerRacer.
constexpr int NoRacer = 8;
constexpr int CutOffKingBonus = 150;
constexpr int SpreadPasserWeight = 48;

int rankDistance(int a, int b) {
    int difference = rankOf(a) - rankOf(b);
    return difference < 0 ? -difference : difference;
}
bool isRookFile(int square) { return fileOf(square) == 0 || fileOf(square) == 7; }
// Is `square` strictly nearer `colour`'s promotion rank than `from`?
bool isInFront(int square, int from, int colour) {
    return colour == White ? rankOf(square) > rankOf(from) : rankOf(square) < rankOf(from);
}
int promotionSquare(int pawn, int colour) { return makeSquare(fileOf(pawn), colour == White ? 7 : 0); }
// The table is picked by the side to move, so the tempo is already counted in the set of squares
// from which the enemy king arrives in time.
bool kingCatches(const Board& board, int pawn, int colour) {
    return (pawnSquare[colour][board.sideToMove][pawn] & squareBit[board.kingSquare[otherColour(colour)]]) != 0;
}
int mostAdvancedOnFile(const Board& board, int colour, int file) {
    return mostAdvanced(pawnsOf(board, colour) & fileMask[file], colour);
}

// A single pawn in a rook ending that the own king does not escort and the enemy king may
// stop: no passed-pawn score at all.
bool isHeldRookEnding(const Board& board, const MaterialInfo& material) {
    // A pieceMaterial of 5 can only be a single rook.
    if (material.pieceMaterial[White] != 5 || material.pieceMaterial[Black] != 5) return false;
    int whiteKing = board.kingSquare[White];
    int blackKing = board.kingSquare[Black];
    if (material.pawnCount[Black] == 1 && material.pawnCount[White] == 0) {
        int pawn = lowestSquare(pawnsOf(board, Black));
        // Black's pawns move down the board, so a king on the same or a lower rank is level with
        // the pawn or ahead of it. Escorted means that, within one file of the pawn.
        bool escorted = fileDistance(blackKing, pawn) <= 1 && rankOf(blackKing) <= rankOf(pawn);
        bool blocked = fileDistance(whiteKing, pawn) <= 1 && rankOf(whiteKing) < rankOf(pawn);
        return !(escorted && !blocked);
    }
    if (material.pawnCount[White] == 1 && material.pawnCount[Black] == 0) {
        int pawn = lowestSquare(pawnsOf(board, White));
        // The same rule as for Black, written as its negation: held if the enemy king is in front
        // of the pawn, or the own king is behind it or more than one file away. With a pawn on e5
        // and kings on d6 and f8, the Black king is in front and the ending is held.
        return (fileDistance(blackKing, pawn) <= 1 && rankOf(blackKing) > rankOf(pawn)) ||
               rankOf(whiteKing) < rankOf(pawn) || fileDistance(whiteKing, pawn) > 1;
    }
    return false;
}

// King support, blockade and connected passers of one colour, for that colour.
int passersOf(const Board& board, const MaterialInfo& material, const PawnInfo& record, int colour) {
    int enemy = otherColour(colour);
    int ownKing = board.kingSquare[colour];
    Bitboard occupancy = occupied(board);
    int value = 0;
    // Each step clears the lowest set bit, so every file with a passer is visited once.
    for (int files = record.passedFiles[colour]; files; files &= files - 1) {
        int pawn = mostAdvancedOnFile(board, colour, lowBitOfByte[files]);
        int relative = relativeRank(pawn, colour);
        // The king must stand on a neighbouring file, level with the pawn or ahead of it; a king
        // on the pawn's own file earns nothing.
        if (fileDistance(ownKing, pawn) == 1 && !isInFront(pawn, ownKing, colour))
            value += kingSupportBonus[relative];
        // A piece of either colour blocks. The rank test comes first so that frontSquare is not
        // asked for a square beyond the board.
        if (relative < 7 && (occupancy & squareBit[frontSquare(pawn, colour)]))
            value -= blockedPasserPenalty[relative];
    }
    int files = record.passedFiles[colour];
    // The table gives the upper file of a neighbouring pair. That file is at least 1, so 0 can end
    // the loop.
    while (int top = adjacentPairTop[files]) {
        // Removing only the upper file makes the loop advance, yet lets the lower pawn pair again
        // with the file below it.
        files &= ~(1 << top);
        int left = mostAdvancedOnFile(board, colour, top - 1);
        int right = mostAdvancedOnFile(board, colour, top);
        int leftRank = relativeRank(left, colour);
        int rightRank = relativeRank(right, colour);
        // The pawn further back sets the bonus: relative ranks 5 and 4 give 24.
        value += connectedPasserBonus[std::min(leftRank, rightRank)];
        auto nearPromotion = [](int relative) { return relative == 5 || relative == 6; };
        // Both pawns must be on their sixth or seventh rank, the enemy must have less than a
        // queen's worth of pieces, and no enemy piece may stand directly in front of either pawn.
        if (nearPromotion(leftRank) && nearPromotion(rightRank) &&
            material.pieceMaterial[enemy] < ConnectedNeedsPiecesBelow &&
            !(piecesOf(board, enemy) & (squareBit[frontSquare(left, colour)] |
                                         squareBit[frontSquare(right, colour)]))) {
            // A king in time for just one of the two pawns is enough for the smaller bonus.
            bool caught = kingCatches(board, left, colour) || kingCatches(board, right, colour);
            value += caught ? FarConnectedBonus : UncatchableConnectedBonus;
        }
    }
    return value;
}

bool opposition(int flag, int a, int b) {
    if (rankDistance(a, b) <= 1) return true;
    // With flag 0, kings at least two ranks apart need even differences in both file and rank: e5
    // against e7 passes, e5 against d7 fails.
    if (flag == 0) return fileDistance(a, b) % 2 == 0 && rankDistance(a, b) % 2 == 0;
    return true;
}

// King and pawns against a bare king: does the attacking king lead its most advanced pawn home?
bool kingLeadsPawn(const Board& board, int colour) {
    int enemy = otherColour(colour);
    // The colour must have a pawn; pawnRace checks the count before calling.
    int pawn = mostAdvanced(pawnsOf(board, colour), colour);
    int king = board.kingSquare[colour];
    int defender = board.kingSquare[enemy];
    if (!isInFront(king, pawn, colour)) return false;
    int backRank = colour == White ? 7 : 0;
    if (fileOf(pawn) == 0 || fileOf(pawn) == 7) {
        int corner = makeSquare(fileOf(pawn), backRank);
        int besideFile = fileOf(pawn) == 0 ? 1 : 6;
        // For a rook pawn the king has to be on the b- or g-file and strictly nearer the corner
        // than the defender.
        return fileOf(king) == besideFile && distance[king][corner] < distance[defender][corner];
    }
    int ranksAhead = rankDistance(king, pawn);
    int sixthRank = colour == White ? 5 : 2;
    // With a White pawn on e4 and king on e6 the king is two ranks ahead, so being nearer to the
    // pawn than the defender is enough.
    if (distance[king][pawn] < distance[defender][pawn] && (ranksAhead >= 2 || rankOf(king) == sixthRank))
        return true;
    bool attackerToMove = board.sideToMove == colour;
    return ranksAhead == 1 && opposition(attackerToMove ? 1 : 0, king, defender);
}

struct Racer {
    int moves = NoRacer;
    int promotion = 0;
    int pawn = 0;
};

void considerRacer(Racer& best, int moves, int pawn, int colour) {
    // The strict comparison keeps the earlier candidate on a tie, and with it the promotion square
    // that firstQueenWins later examines.
    if (moves < best.moves) best = Racer{moves, promotionSquare(pawn, colour), pawn};
}

// The fastest passer of `colour` that the enemy king cannot catch, in moves to promotion.
Racer fastestRacer(const Board& board, const PawnInfo& record, int colour) {
    Racer best;
    int ownKing = board.kingSquare[colour];
    auto movesToGo = [&](int pawn) {
        int relative = relativeRank(pawn, colour);
        // A pawn on relative rank 1 needs 7 - 1 - 1 = 5 moves, the same as one on rank 2.
        return 7 - relative - (relative == 1 ? 1 : 0);  // the double step from the home rank
    };
    int files = record.passedFiles[colour];
    for (int rest = files; rest; rest &= rest - 1) {
        int pawn = mostAdvancedOnFile(board, colour, lowBitOfByte[rest]);
        if (kingCatches(board, pawn, colour)) continue;
        int moves = movesToGo(pawn);
        // An own king in front of the pawn must step aside, which costs one move. On a rook file
        // the pawn is dropped from the race instead.
        if (fileOf(ownKing) == fileOf(pawn) && isInFront(ownKing, pawn, colour)) {
            if (isRookFile(pawn)) continue;
            moves += 1;
        }
        considerRacer(best, moves, pawn, colour);
    }
    // Two passers far apart: one king cannot stop both.
    int leftFile = lowBitOfByte[files];
    int rightFile = highBitOfByte[files];
    // These pawns are considered even if the enemy king catches them singly, which the loop above
    // rules out.
    if (files && rightFile - leftFile >= 2) {
        int left = mostAdvancedOnFile(board, colour, leftFile);
        int right = mostAdvancedOnFile(board, colour, rightFile);
        const Bitboard* ownMoveSquares = pawnSquare[colour][colour];
        // Asks whether a king standing on the other pawn would be in time for this one. If not, a
        // king that goes for the other pawn lets this one through.
        if (!(ownMoveSquares[left] & squareBit[right])) considerRacer(best, movesToGo(left), left, colour);
        if (!(ownMoveSquares[right] & squareBit[left])) considerRacer(best, movesToGo(right), right, colour);
    }
    return best;
}

// Equal race: after both promote, does the first queen check the enemy king or take the enemy
// queen unprotected?
bool firstQueenWins(const Board& board, const Racer& first, const Racer& second, int firstColour) {
    Bitboard occupancy = occupied(board);
    // Both pawns leave the board and both new queens are set on it before the lines are tested, so
    // a line that a pawn had closed now counts as open.
    occupancy &= ~(squareBit[first.pawn] | squareBit[second.pawn]);
    occupancy |= squareBit[first.promotion] | squareBit[second.promotion];
    int enemyKing = board.kingSquare[otherColour(firstColour)];
    if (!(squaresBetween[first.promotion][enemyKing] & occupancy)) return true;
    // The second queen can be taken only if nothing stands between the queens and its own king is
    // not next to it.
    return !(squaresBetween[first.promotion][second.promotion] & occupancy) &&
           distance[enemyKing][second.promotion] > 1;
}

}  // namespace

int passerTerms(const Board& board, const MaterialInfo& material, const PawnInfo& record) {
    // A held rook ending drops the terms of both colours together.
    if (isHeldRookEnding(board, material)) return 0;
    return passersOf(board, material, record, White) - passersOf(board, material, record, Black);
}

int pawnRace(const Board& board, const PawnInfo& record, const MaterialInfo& material) {
    bool noPieces = !hasPieces(material, White) && !hasPieces(material, Black);
    if (noPieces && material.pawnCount[Black] != 0 && material.pawnCount[White] == 0 &&
        kingLeadsPawn(board, Black))
        return -WonRaceScore;
    if (noPieces && material.pawnCount[White] != 0 && material.pawnCount[Black] == 0 &&
        kingLeadsPawn(board, White))
        return WonRaceScore;

    // A side has no racer while the enemy still has a piece.
    Racer black = hasPieces(material, White) ? Racer{} : fastestRacer(board, record, Black);
    Racer white = hasPieces(material, Black) ? Racer{} : fastestRacer(board, record, White);
    int w = white.moves;
    int b = black.moves;
    // The cases without a racer must be settled before the tempo is taken off b, since that would
    // turn NoRacer into 7 and make it look like a real pawn.
    if (w == NoRacer && b == NoRacer) return 0;
    if (b == NoRacer) return QueeningScore - ScorePerMove * w;
    if (w == NoRacer) return ScorePerMove * b - QueeningScore;
    // Black to move is a tempo nearer; Black's win is then scored with that count, so the two
    // colours' results differ by one move's worth.
    if (board.sideToMove == Black) b -= 1;
    // White needs fewer moves and queens with Black still short of promotion. With w = 3 the score
    // is 575 - 30 = 545.
    if (w < b) return QueeningScore - ScorePerMove * w;
    // Black needs a margin of two, because at b = w - 1 White promotes on the very next move.
    if (b < w - 1) return ScorePerMove * b - QueeningScore;
    // On equal counts White promotes first and Black replies at once, so the position of the new
    // queens decides.
    if (w == b) return firstQueenWins(board, white, black, White) ? QueeningScore - ScorePerMove * w : 0;
    return firstQueenWins(board, black, white, Black) ? ScorePerMove * b - QueeningScore : 0;
}

int kingCutOff(const Board& board, const PawnInfo& record) {
    int whiteFile = fileOf(board.kingSquare[White]);
    int blackFile = fileOf(board.kingSquare[Black]);
    // A king is cut off when the enemy king stands between it and all its own pawns. The tempo
    // asks for one more file of separation when the cut-off side is to move.
    int tempo = board.sideToMove == White ? 1 : 0;
    int whiteLow = lowBitOfByte[record.pawnFiles[White]], whiteHigh = highBitOfByte[record.pawnFiles[White]];
    int blackLow = lowBitOfByte[record.pawnFiles[Black]], blackHigh = highBitOfByte[record.pawnFiles[Black]];
    int score = 0;
    // With White to move, its king on the b-file, Black's on the e-file and White's pawns on g and
    // h, 4 > 1 + 1 and 4 < 6 hold, and White loses 150.
    if ((blackFile > whiteFile + tempo && blackFile < whiteLow) ||
        (blackFile < whiteFile - tempo && blackFile > whiteHigh))
        score -= CutOffKingBonus;
    if ((whiteFile + tempo > blackFile + 1 && whiteFile < blackLow) ||
        (whiteFile - tempo < blackFile - 1 && whiteFile > blackHigh))
        score += CutOffKingBonus;
    return score;
}

int spreadPassers(const PawnInfo& record, const MaterialInfo& material) {
    int score = 0;
    if (!hasPieces(material, White)) {
        // Candidates count like passers here. A gap of 2 gives 48 and a gap of 3 gives 96; smaller
        // gaps give nothing.
        int gap = widestGap[record.candidateFiles[Black] | record.passedFiles[Black]];
        if (gap >= 2) score -= SpreadPasserWeight * (gap - 1);
    }
    if (!hasPieces(material, Black)) {
        int gap = widestGap[record.candidateFiles[White] | record.passedFiles[White]];
        if (gap >= 2) score += SpreadPasserWeight * (gap - 1);
    }
    return score;
}
