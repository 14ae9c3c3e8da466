// Generates the Inert evaluation's open tables (piece mix, material exceptions, shelter patterns)
// as a C++ source from the rules described in README.md. The output is checked in; a test runs
// this program again and compares.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/eval/inert/materialFormula.h"

namespace {

// ---- piece mix ------------------------------------------------------------------------------

// One side's share of the imbalance correction (1/256 centipawn, as the table stores it before
// the small-value scaling): a value per piece, the bishop pair, redundancy among heavy pieces and
// knights, and how each piece fares against each enemy piece.
struct PieceSet {
    int queens, rooks, bishops, knights;
};

constexpr int PerQueen = -1482, PerRook = 48, PerBishop = -269, PerKnight = -880;
constexpr int BishopPair = 1652;
constexpr int RookPair = -455;          // the second rook adds less
constexpr int QueenWithRook = -300;     // queen and rook do overlapping work
constexpr int KnightPair = -200;
// Against each enemy piece (only the difference between the two directions matters).
constexpr int QueenAgainstRook = 600;   // two rooks are clumsy against a queen
constexpr int QueenAgainstMinor = -200; // minors coordinate against a lone queen
constexpr int RookAgainstBishop = -146;
constexpr int RookAgainstKnight = -100;
constexpr int BishopAgainstKnight = 100;
// Corrections stay below the table's 2000 threshold, so that they are always scaled down with the
// rest of a small value instead of standing eight times larger.
constexpr int CorrectionCap = 1875;

int ownShare(const PieceSet& own) {
    int value = PerQueen * own.queens + PerRook * own.rooks + PerBishop * own.bishops + PerKnight * own.knights;
    if (own.bishops >= 2) value += BishopPair;
    if (own.rooks >= 2) value += RookPair;
    if (own.knights >= 2) value += KnightPair;
    value += QueenWithRook * own.queens * own.rooks;
    return value;
}

int againstShare(const PieceSet& own, const PieceSet& enemy) {
    return QueenAgainstRook * own.queens * enemy.rooks +
           QueenAgainstMinor * own.queens * (enemy.bishops + enemy.knights) +
           RookAgainstBishop * own.rooks * enemy.bishops + RookAgainstKnight * own.rooks * enemy.knights +
           BishopAgainstKnight * own.bishops * enemy.knights;
}

std::vector<int16_t> buildPieceMix() {
    std::vector<int16_t> mix(PieceMixSize);
    for (int index = 0; index < PieceMixSize; ++index) {
        int rest = index;
        const int bn = rest % 3; rest /= 3;
        const int wn = rest % 3; rest /= 3;
        const int bb = rest % 3; rest /= 3;
        const int wb = rest % 3; rest /= 3;
        const int br = rest % 3; rest /= 3;
        const int wr = rest % 3; rest /= 3;
        const int bq = rest % 2; rest /= 2;
        const int wq = rest;
        const PieceSet white{wq, wr, wb, wn}, black{bq, br, bb, bn};
        const int correction = ownShare(white) - ownShare(black) + againstShare(white, black) -
                               againstShare(black, white);
        mix[size_t(index)] = int16_t(123 + std::clamp(correction, -CorrectionCap, CorrectionCap));
    }
    return mix;
}

// ---- material exceptions ----------------------------------------------------------------------

int pieceUnits(const MaterialCounts& c, int colour) {
    return 3 * (c.knights[colour] + c.bishops[colour]) + 5 * c.rooks[colour] + 10 * c.queens[colour];
}

// The share of the material lead that endgame knowledge says the stronger side keeps, in
// sixteenths, or 0 when the general formula stands.
int keptSixteenths(const MaterialCounts& c, int strong) {
    const int weak = strong ^ 1;
    const int lead = pieceUnits(c, strong) - pieceUnits(c, weak);
    const bool onlyKnights = c.queens[strong] + c.rooks[strong] + c.bishops[strong] == 0;
    if (c.pawns[strong] == 0) {
        if (onlyKnights) return 1;    // knights alone cannot force mate
        if (lead <= 3) return 2;      // at most a minor ahead and no pawn to promote
        if (lead <= 5 && c.pawns[weak] > 0) return std::max(2, 16 - 4 * c.pawns[weak]);  // pawns fight back
        return 0;
    }
    if (lead == 0 && c.pawns[weak] == 0 && pieceUnits(c, strong) > 0) {
        if (c.pawns[strong] == 1) return 6;   // one pawn against equal pieces: often held
        if (c.pawns[strong] == 2) return 12;
    }
    return 0;
}

struct Candidate {
    MaterialCounts counts;  // oriented with Black the stronger side (or White ahead for md 0)
    int stored;
    int deviation;
    bool telling;
};

int noException(const MaterialCounts&) { return -1; }

// Total material term (table value + materialDiff x 3399) of a combination given its stored value.
int totalWithStored(const MaterialCounts& c, int stored, const int16_t* mix) {
    return materialTableValue(c, mix, [&](const MaterialCounts& x) {
               return signatureOf(x) == signatureOf(c) ? stored : -1;
           }) + MaterialUnitValue * materialDiffOf(c);
}

struct Telling {
    MaterialCounts counts;
    int stored;
};
// Values that the evaluation's behaviour is known by.
const Telling tellingExceptions[] = {
    {{{0, 0}, {1, 0}, {0, 1}, {0, 0}, {0, 0}}, 5924},    // black rook against white bishop
    {{{0, 0}, {1, 0}, {0, 0}, {0, 1}, {0, 0}}, 5856},    // black rook against white knight
    {{{0, 0}, {0, 0}, {0, 2}, {2, 0}, {0, 0}}, 328},     // two white bishops against two black knights
    {{{0, 0}, {0, 0}, {1, 0}, {1, 1}, {0, 0}}, 8956},    // black bishop and knight against white knight
    {{{0, 0}, {0, 0}, {0, 0}, {2, 0}, {0, 1}}, 16016},   // two black knights against a white pawn
};

std::vector<uint32_t> buildExceptions(const std::vector<int16_t>& mix) {
    std::vector<Candidate> candidates;
    for (const Telling& telling : tellingExceptions) {
        candidates.push_back({telling.counts, telling.stored, 0, true});
    }
    auto isTelling = [&](const MaterialCounts& c) {
        for (const Telling& telling : tellingExceptions) {
            const uint32_t s = signatureOf(telling.counts);
            if (signatureOf(c) == s || signatureOf(colourSwapped(c)) == s) return true;
        }
        return false;
    };
    MaterialCounts c{};
    for (c.queens[1] = 0; c.queens[1] <= 1; ++c.queens[1])
    for (c.queens[0] = 0; c.queens[0] <= 1; ++c.queens[0])
    for (c.rooks[1] = 0; c.rooks[1] <= 2; ++c.rooks[1])
    for (c.rooks[0] = 0; c.rooks[0] <= 2; ++c.rooks[0])
    for (c.bishops[1] = 0; c.bishops[1] <= 2; ++c.bishops[1])
    for (c.bishops[0] = 0; c.bishops[0] <= 2; ++c.bishops[0])
    for (c.knights[1] = 0; c.knights[1] <= 2; ++c.knights[1])
    for (c.knights[0] = 0; c.knights[0] <= 2; ++c.knights[0])
    for (c.pawns[1] = 0; c.pawns[1] <= 7; ++c.pawns[1])
    for (c.pawns[0] = 0; c.pawns[0] <= 7; ++c.pawns[0]) {
        // Stored with Black as the stronger side, so the stored value is positive.
        const int diff = materialDiffOf(c);
        if (diff >= 0) continue;
        if (pieceUnits(c, 0) + pieceUnits(c, 1) == 0 || isEvenSignature(signatureOf(c)) || isTelling(c)) continue;
        const int kept = keptSixteenths(c, 0);
        if (kept == 0) continue;
        // Black leads; the stored value gives back all of the lead but the kept share.
        const int lead = -diff * MaterialUnitValue;
        const int stored = (lead - lead * kept / 16 + 2) / 4 * 4;
        if (stored < 2000 || stored > 4095 * 4) continue;  // not expressible as a large stored value
        const int general = materialTableValue(c, mix.data(), noException) + MaterialUnitValue * diff;
        const int deviation = std::abs(totalWithStored(c, stored, mix.data()) - general);
        candidates.push_back({c, stored, deviation, false});
    }
    // Keep the telling rows and the combinations where the rules move the value most.
    std::stable_sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) {
        if (a.telling != b.telling) return a.telling;
        return a.deviation > b.deviation;
    });
    if (candidates.size() < size_t(MaterialExceptionCount)) {
        std::fprintf(stderr, "generateInertTables: only %zu exception candidates\n", candidates.size());
        std::exit(1);
    }
    candidates.resize(MaterialExceptionCount);
    std::vector<uint32_t> words;
    for (const Candidate& candidate : candidates) words.push_back(exceptionWord(candidate.counts, candidate.stored));
    std::sort(words.begin(), words.end(), [](uint32_t a, uint32_t b) {
        const int ga = int(a & 63), gb = int(b & 63);
        if (ga != gb) return ga < gb;
        return (a & ExceptionKeyMask) < (b & ExceptionKeyMask);
    });
    return words;
}

// ---- shelter patterns -------------------------------------------------------------------------

// Per file, the state of the pawn nearest the king on the four shelter ranks: none, or on the
// king side's relative rank 2, 3, 4 or 5.
constexpr int NoPawn = 0;
// Own pawn cost by state (none, rank 2..5); the middle file counts twice.
constexpr int ownCost[5] = {1121, 0, 214, 642, 1070};
// A shelter still on its starting squares leaves the king no flight square.
constexpr int NoLuft = 794;
// Enemy pawn (storm) cost by state: a pawn on rank 3 hits the shelter directly.
constexpr int stormCost[5] = {0, 0, 2334, 653, 310};

std::vector<ShelterPattern> buildShelterPatterns() {
    std::vector<ShelterPattern> rows;
    for (int left = 0; left < 5; ++left)
    for (int middle = 0; middle < 5; ++middle)
    for (int right = 0; right < 5; ++right) {
        const int states[3] = {left, middle, right};
        uint16_t mask = 0, required = 0;
        int own = 0, storm = 0;
        for (int file = 0; file < 3; ++file) {
            const int state = states[file];
            const int weight = file == 1 ? 2 : 1;
            own += weight * ownCost[state];
            storm += stormCost[state];
            // none: no pawn on the file's four squares; rank r: a pawn there and none nearer.
            const int lastRank = state == NoPawn ? 3 : state - 1;
            for (int rank = 0; rank <= lastRank; ++rank) mask = uint16_t(mask | 1 << (3 * rank + file));
            if (state != NoPawn) required = uint16_t(required | 1 << (3 * (state - 1) + file));
        }
        if (left == 1 && middle == 1 && right == 1) own += NoLuft;
        rows.push_back({uint16_t(own), uint16_t(storm), mask, required});
    }
    return rows;
}

// ---- checks and output -----------------------------------------------------------------------

bool check(bool condition, const char* what) {
    if (!condition) std::fprintf(stderr, "generateInertTables: telling value wrong: %s\n", what);
    return condition;
}

int shelterLookup(const std::vector<ShelterPattern>& rows, int pattern, bool storm) {
    for (size_t i = rows.size(); i-- > 0;) {
        if ((pattern & rows[i].mask) == rows[i].required) return storm ? rows[i].storm : rows[i].own;
    }
    return -1;
}

bool checkTelling(const std::vector<int16_t>& mix, const std::vector<ShelterPattern>& shelter) {
    auto at = [&](int wq, int bq, int wr, int br, int wb, int bb, int wn, int bn) {
        return mix[size_t(pieceMixIndex({{bq, wq}, {br, wr}, {bb, wb}, {bn, wn}, {0, 0}}))];
    };
    bool ok = true;
    ok &= check(at(0, 0, 0, 0, 0, 0, 0, 0) == 123, "no pieces");
    ok &= check(at(1, 1, 2, 2, 2, 2, 2, 2) == 123, "all pieces");
    ok &= check(at(1, 0, 0, 0, 0, 0, 0, 0) == -1359, "lone white queen");
    ok &= check(at(0, 0, 1, 0, 0, 0, 0, 0) == 171, "lone white rook");
    ok &= check(at(0, 0, 0, 0, 1, 0, 0, 0) == -146, "lone white bishop");
    ok &= check(at(0, 0, 0, 0, 0, 0, 1, 0) == -757, "lone white knight");
    ok &= check(at(0, 0, 0, 0, 2, 0, 0, 0) == 1237, "two white bishops");
    ok &= check(at(0, 0, 1, 0, 0, 1, 0, 0) == 294, "white rook against black bishop");
    ok &= check(at(1, 0, 0, 2, 0, 0, 0, 0) == 200, "white queen against two black rooks");
    for (int pattern = 0; pattern < 4096; ++pattern) {
        ok &= check(shelterLookup(shelter, pattern, false) >= 0, "every pattern matches");
    }
    ok &= check(shelterLookup(shelter, 0, false) == 4484 && shelterLookup(shelter, 0, true) == 0, "empty shelter");
    ok &= check(shelterLookup(shelter, 07, false) == 794, "unmoved shelter");
    for (int pattern : {0x0E, 0x15, 0x23}) {
        const int own = shelterLookup(shelter, pattern, false);
        ok &= check(own >= 214 && own <= 428 && shelterLookup(shelter, pattern, true) == 2334, "one pawn advanced");
    }
    ok &= check(shelterLookup(shelter, 02, false) == 2242, "single middle pawn");
    ok &= check(shelterLookup(shelter, 07 << 3, true) == 7002, "storm on rank 3");
    ok &= check(shelterLookup(shelter, 07 << 6, true) == 1959, "storm on rank 4");
    ok &= check(shelterLookup(shelter, 07 << 9, true) == 930, "storm on rank 5");
    return ok;
}

std::string render(const std::vector<int16_t>& mix, const std::vector<uint32_t>& exceptions,
                   const std::vector<ShelterPattern>& shelter) {
    std::string out;
    char line[160];
    out += "// Generated by tools/inertTables/generateInertTables; do not edit (see tools/inertTables/README.md).\n";
    out += "#include \"engine/eval/inert/inertTableData.h\"\n\n";
    out += "const int16_t pieceMix[PieceMixSize] = {\n";
    for (size_t i = 0; i < mix.size(); ++i) {
        std::snprintf(line, sizeof line, "%s%d,%s", i % 12 == 0 ? "    " : " ", mix[i], i % 12 == 11 ? "\n" : "");
        out += line;
    }
    if (mix.size() % 12) out += "\n";
    out += "};\n\nconst uint32_t materialExceptions[MaterialExceptionCount] = {\n";
    for (size_t i = 0; i < exceptions.size(); ++i) {
        std::snprintf(line, sizeof line, "%s0x%08x,%s", i % 6 == 0 ? "    " : " ", exceptions[i], i % 6 == 5 ? "\n" : "");
        out += line;
    }
    if (exceptions.size() % 6) out += "\n";
    out += "};\n\n// First and last position of each (white queens, black queens, white rooks, black rooks)\n";
    out += "// group in materialExceptions; first > last for an empty group.\n";
    out += "const int16_t materialExceptionGroups[36][2] = {\n";
    for (int group = 0; group < 36; ++group) {
        int first = -1, last = -2;
        for (size_t i = 0; i < exceptions.size(); ++i) {
            if (exceptionGroup(exceptions[i]) != group) continue;
            if (first < 0) first = int(i);
            last = int(i);
        }
        if (first < 0) first = 0, last = -1;
        std::snprintf(line, sizeof line, "    {%d, %d},\n", first, last);
        out += line;
    }
    out += "};\n\nconst ShelterPattern shelterPatterns[ShelterPatternCount] = {\n";
    for (const ShelterPattern& row : shelter) {
        std::snprintf(line, sizeof line, "    {%d, %d, 0x%03x, 0x%03x},\n", row.own, row.storm, row.mask, row.required);
        out += line;
    }
    out += "};\n";
    return out;
}

// Writes the text to `path` unless something other than an earlier output of ours is there.
int writeOutput(const char* path, const std::string& text) {
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::symlink_status(path, error);
    if (std::filesystem::exists(status)) {
        bool ours = false;
        if (std::filesystem::is_regular_file(status)) {
            if (FILE* old = std::fopen(path, "rb")) {
                char head[64] = {};
                ours = std::fread(head, 1, sizeof head - 1, old) > 0 &&
                       std::strncmp(head, "// Generated by tools/inertTables/", 34) == 0;
                std::fclose(old);
            }
        }
        if (!ours) {
            std::fprintf(stderr, "generateInertTables: %s exists and is not an earlier output; not replacing it\n", path);
            return 1;
        }
    }
    const std::string temporary = std::string(path) + ".tmp";
    FILE* file = std::fopen(temporary.c_str(), "wb");
    if (!file) {
        std::fprintf(stderr, "generateInertTables: cannot write %s\n", temporary.c_str());
        return 1;
    }
    const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    if (std::fclose(file) != 0 || !written || std::rename(temporary.c_str(), path) != 0) {
        std::remove(temporary.c_str());
        std::fprintf(stderr, "generateInertTables: cannot write %s\n", path);
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: generateInertTables OUTPUT.cpp   (or - for standard output)\n");
        return 2;
    }
    const std::vector<int16_t> mix = buildPieceMix();
    const std::vector<ShelterPattern> shelter = buildShelterPatterns();
    if (!checkTelling(mix, shelter)) return 1;
    const std::vector<uint32_t> exceptions = buildExceptions(mix);
    const std::string text = render(mix, exceptions, shelter);
    if (std::strcmp(argv[1], "-") == 0) {
        std::fwrite(text.data(), 1, text.size(), stdout);
        return 0;
    }
    return writeOutput(argv[1], text);
}
