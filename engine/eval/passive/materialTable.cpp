// Material table entries: material values, phase, per-colour flags and draw-scaling exponents.
#include "engine/eval/passive/materialTable.h"

#include <algorithm>

// Static storage starts zeroed, which probeMaterial treats as empty, so no set-up call is needed
// before the first probe.
MaterialTableEntry passiveMaterialTable[MaterialTableEntries];

namespace {

uint32_t rotateRight(uint32_t x, int n) { return (x >> n) | (x << (32 - n)); }

struct Counts {
    int pawns, knights, bishops, rooks, queens;
    int minors() const { return knights + bishops; }
    int pieces() const { return knights + bishops + rooks + queens; }
    // A minor is one unit, a rook two and a queen four; heavy() below uses its own scale of one
    // per rook and two per queen.
    int units() const { return minors() + 2 * (rooks + 2 * queens); }
    int heavy() const { return rooks + 2 * queens; }
    bool bare() const { return pawns + pieces() == 0; }
};

// Black's counts fill the low 16 bits, White's the high 16. A side's starting army reads 0x2928: 8
// pawns, 2 knights, 2 bishops, 2 rooks, 1 queen.
Counts countsOf(uint32_t materialSig, int colour) {
    const uint32_t half = materialSig >> (16 * colour) & 0xFFFF;
    return {int(half & 15), int(half >> 4 & 3), int(half >> 7 & 3), int(half >> 10 & 3), int(half >> 13 & 3)};
}

uint8_t colourFlags(const Counts& own, const Counts& enemy) {
    uint8_t flags = 0;
    // Two knights do not count as mating material, but a bishop with a second minor does, and so
    // do any three minors.
    if (enemy.bare() && (own.queens + own.rooks > 0 || own.minors() > 2 || (own.minors() == 2 && own.bishops > 0)))
        flags |= CanMateBareKing;
    if (enemy.queens > 0 && enemy.pieces() >= 2) flags |= KingSafetyMatters;
    if (own.pawns == 1 && own.knights + own.rooks + own.queens == 0) {
        flags |= LonePawnWithBishops;
        if (own.bishops <= 1 && enemy.pieces() > 0) flags |= LonePawnWeakBishop;
    }
    if (own.pawns == 1 && own.knights == 1 && own.bishops + own.rooks + own.queens == 0 && enemy.pieces() > 0)
        flags |= KnightAndPawn;
    return flags;
}

// How much of its lead a side with at most one pawn can still convert.
int scaleExponent(const Counts& own, const Counts& enemy) {
    // Results run from 0 (score wiped out) to 5 (kept whole); 2, 3 and 4 keep 2, 4 and 8
    // sixteenths.
    const int u = own.units(), v = enemy.units();
    if (own.pawns == 0) {
        if (u == 1) return 0;
        if (u == 2 && own.knights == 2) return enemy.pieces() > 0 || enemy.pawns == 0 ? 0 : 1;
        if (u == 2 && own.bishops == 2 && enemy.pieces() == 1 && enemy.knights == 1) return 4;
        // Rook against bishop leads by one unit and gets 2, while rook against a bare king leads
        // by two and keeps 5. Queen and rook together make three heavy units and escape the cut.
        if (u - v < 2 && own.heavy() < 3) return 2;
        return 5;
    }
    if (enemy.minors() > 0) {
        if (u == 1 || (u == 2 && own.knights == 2)) return 3;
        // Against minors level units already reduce the scale; against rooks alone the side has to
        // be behind. Rook and pawn gets 4 against bishop and knight but keeps 5 against a rook.
        if (u - v <= 0 && own.heavy() < 3) return 4;
        return 5;
    }
    if (enemy.rooks > 0) {
        if (u == 1 || (u == 2 && own.knights == 2)) return 3;
        if (u - v < 0 && own.heavy() < 3) return 4;
        return 5;
    }
    return 5;
}

uint32_t packWord1(const PassiveMaterial& m) {
    return uint32_t(m.flags[0]) | uint32_t(m.flags[1]) << 8 | uint32_t(m.scaleExp) << 16 | uint32_t(m.phase256) << 24;
}
// The casts through uint16_t stop a negative low value from spreading its sign bits over the high
// half: (-5, 3) packs to 0x0003FFFB.
uint32_t packPair(int16_t low, int16_t high) { return uint32_t(uint16_t(low)) | uint32_t(uint16_t(high)) << 16; }

}  // namespace

// The raw low 16 bits hold Black's counts alone, so White's half has to be mixed down before
// masking, or all signatures with equal black material would share a slot. The mask needs a
// power-of-two table size.
uint32_t materialHash(uint32_t s) {
    uint32_t x = ~s + (s << 15);
    x = rotateRight(x, 12) ^ x;
    x = 5 * x;
    x = rotateRight(x, 4) ^ x;
    x = 2057 * x;
    x = rotateRight(x, 16) ^ x;
    return x & (MaterialTableEntries - 1);
}

PassiveMaterial computeMaterial(uint32_t materialSig, int gamePhase) {
    const Counts black = countsOf(materialSig, 0), white = countsOf(materialSig, 1);
    const Counts* side[2] = {&black, &white};
    PassiveMaterial m{};
    for (int colour = 0; colour < 2; ++colour) {
        const Counts& c = *side[colour];
        m.pieceValue[colour] = int16_t(320 * c.minors() + 500 * c.rooks + 975 * c.queens);
    }
    int mg = 75 * (white.pawns - black.pawns) + m.pieceValue[1] - m.pieceValue[0];
    int eg = 90 * (white.pawns - black.pawns) + 320 * (white.minors() - black.minors()) +
             500 * (white.rooks - black.rooks) + 975 * (white.queens - black.queens);
    const int pairs = (white.bishops >= 2 ? 50 : 0) - (black.bishops >= 2 ? 50 : 0);
    m.mgMaterial = int16_t(mg + pairs);
    m.egMaterial = int16_t(eg + pairs);
    // Rounds to the nearest 256th. Phase 12 gives 128; phase 24 gives 256, which must be capped at
    // 255 because it would wrap to 0, the opening, in a byte. A negative phase counts as 0.
    m.phase256 = uint8_t(std::min(255, (std::max(gamePhase, 0) * 256 + 12) / 24));

    // These assignments must come first, since the global flags below are ORed into Black's byte.
    m.flags[0] = colourFlags(black, white);
    m.flags[1] = colourFlags(white, black);
    const int pawns = black.pawns + white.pawns, minors = black.minors() + white.minors();
    if (pawns == 0 && black.heavy() + white.heavy() == 0 &&
        (minors < 2 || (black.minors() == 1 && white.minors() == 1)))
        m.flags[0] |= InsufficientMaterial;
    const bool singlePawn = pawns == 1 && black.pieces() + white.pieces() == 0;
    auto bishopAndPawn = [](const Counts& own, const Counts& enemy) {
        return own.pawns == 1 && own.bishops == 1 && own.knights + own.rooks + own.queens == 0 && enemy.bare();
    };
    if (singlePawn || bishopAndPawn(black, white) || bishopAndPawn(white, black)) m.flags[0] |= PawnRecogniser;
    // The signature does not tell on which square colour a bishop stands, so the flag only marks
    // that opposite bishops are possible.
    auto onlyOneBishop = [](const Counts& c) { return c.bishops == 1 && c.knights + c.rooks + c.queens == 0; };
    if (onlyOneBishop(black) && onlyOneBishop(white) && std::abs(black.pawns - white.pawns) < 3)
        m.flags[0] |= OppositeBishopsPossible;

    int exponent[2] = {5, 5};
    if (black.pawns <= 1 || white.pawns <= 1) {
        for (int colour = 0; colour < 2; ++colour) {
            if (side[colour]->pawns <= 1) exponent[colour] = scaleExponent(*side[colour], *side[colour ^ 1]);
        }
    }
    auto only = [](const Counts& c, int rooks, int queens) {
        return c.pawns == 0 && c.minors() == 0 && c.rooks == rooks && c.queens == queens;
    };
    // Bare queen against queen or rook against rook is wiped out here; scaleExponent alone would
    // have left both sides at 2.
    if ((only(black, 0, 1) && only(white, 0, 1)) || (only(black, 1, 0) && only(white, 1, 0))) {
        exponent[0] = exponent[1] = 0;
    }
    m.scaleExp = uint8_t(exponent[0] | exponent[1] << 3);
    return m;
}

// The phase is stored but not checked: a hit returns the phase of the call that filled the entry,
// so gamePhase must depend on the signature alone.
PassiveMaterial probeMaterial(uint32_t materialSig, int gamePhase) {
    MaterialTableEntry& entry = passiveMaterialTable[materialHash(materialSig)];
    // Relaxed loads give no order between the words, so these four may come from different
    // writers; the XOR test below has to see all of them.
    const uint32_t check = entry.words[0].load(std::memory_order_relaxed);
    const uint32_t w1 = entry.words[1].load(std::memory_order_relaxed);
    const uint32_t w2 = entry.words[2].load(std::memory_order_relaxed);
    const uint32_t w3 = entry.words[3].load(std::memory_order_relaxed);
    // A cleared entry would pass the check for the bare-kings signature; it is never a real one.
    if ((check ^ w1 ^ w2 ^ w3) == materialSig && (w1 | w2 | w3) != 0) {
        PassiveMaterial m;
        m.flags[0] = uint8_t(w1);
        m.flags[1] = uint8_t(w1 >> 8);
        m.scaleExp = uint8_t(w1 >> 16);
        m.phase256 = uint8_t(w1 >> 24);
        m.mgMaterial = int16_t(w2 & 0xFFFF);
        m.egMaterial = int16_t(w2 >> 16);
        m.pieceValue[0] = int16_t(w3 & 0xFFFF);
        m.pieceValue[1] = int16_t(w3 >> 16);
        return m;
    }
    const PassiveMaterial m = computeMaterial(materialSig, gamePhase);
    const uint32_t n1 = packWord1(m), n2 = packPair(m.mgMaterial, m.egMaterial),
                   n3 = packPair(m.pieceValue[0], m.pieceValue[1]);
    // A miss replaces whatever signature held the slot before.
    entry.words[0].store(materialSig ^ n1 ^ n2 ^ n3, std::memory_order_relaxed);
    entry.words[1].store(n1, std::memory_order_relaxed);
    entry.words[2].store(n2, std::memory_order_relaxed);
    entry.words[3].store(n3, std::memory_order_relaxed);
    return m;
}

void clearMaterialTable() {
    for (MaterialTableEntry& entry : passiveMaterialTable) {
        for (std::atomic<uint32_t>& word : entry.words) word.store(0, std::memory_order_relaxed);
    }
}
