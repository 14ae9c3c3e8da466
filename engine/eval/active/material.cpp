// Material: the signature read into counts and scores, and the trade correction.
#include "engine/eval/active/material.h"

namespace {

// Turns the packed material signature into counts and derived sums, then corrects the plain
// balance for uneven trades. readMaterial builds a fresh record from the signature alone, and
// tradeCorrection works from that record without a board, comparing minors first and majors
// second. Both score from White's view.
constexpr int TradeBonus = 120;
constexpr int QueenForPiecesBonus = 60;
constexpr int ExchangeDownPenalty = 30;

}  // namespace

MaterialInfo readMaterial(uint32_t materialSig) {
    MaterialInfo material{};
    for (int colour = Black; colour <= White; ++colour) {
        // White's half is the upper 16 bits. A half of 0x2928 reads as 8 pawns, 2 knights, 2
        // bishops, 2 rooks and 1 queen: minors 4, majors 4, pieceMaterial 31.
        uint32_t half = colour == White ? materialSig >> 16 : materialSig & 0xFFFF;
        int pawns = half & 15;
        int knights = (half >> 4) & 3;
        int bishops = (half >> 7) & 3;
        int rooks = (half >> 10) & 3;
        int queens = (half >> 13) & 3;
        material.pawnCount[colour] = pawns;
        material.knightCount[colour] = knights;
        material.bishopCount[colour] = bishops;
        material.rookCount[colour] = rooks;
        material.queenCount[colour] = queens;
        material.minors[colour] = knights + bishops;
        material.majors[colour] = rooks + 2 * queens;
        material.pieceMaterial[colour] = 3 * knights + 3 * bishops + 5 * rooks + 9 * queens;
    }
    material.materialScore = 100 * (material.pawnCount[White] + material.pieceMaterial[White] -
                                    material.pawnCount[Black] - material.pieceMaterial[Black]);
    // One side is enough: a queen and a rook make 14 and set the flag whatever the other side has.
    material.endgame = material.pieceMaterial[Black] < 15 || material.pieceMaterial[White] < 15;
    return material;
}

int tradeCorrection(const MaterialInfo& material) {
    // Below 4 a side has at most one minor and no major.
    if (material.pieceMaterial[White] < 4 && material.pieceMaterial[Black] < 4) return 0;
    int whiteMinors = material.minors[White];
    int blackMinors = material.minors[Black];
    int whiteMajors = material.majors[White];
    int blackMajors = material.majors[Black];
    if (whiteMinors == blackMinors) {
        if (whiteMajors != blackMajors) return whiteMajors > blackMajors ? TradeBonus : -TradeBonus;
        // Minors and majors are equal here, so a queen on one side only is balanced by two extra
        // rooks on the other.
        bool whiteQueen = material.queenCount[White] != 0;
        bool blackQueen = material.queenCount[Black] != 0;
        if (whiteQueen && !blackQueen) return QueenForPiecesBonus;
        if (blackQueen && !whiteQueen) return -QueenForPiecesBonus;
        return 0;
    }
    if (whiteMajors == blackMajors) return whiteMinors > blackMinors ? TradeBonus : -TradeBonus;
    // White is one major down: two or more extra minors earn the bonus, while a single one is the
    // lost exchange and costs 30.
    if (whiteMajors == blackMajors - 1) {
        if (whiteMinors > blackMinors + 1) return TradeBonus;
        if (whiteMinors > blackMinors) return -ExchangeDownPenalty;
        return 0;
    }
    if (whiteMajors == blackMajors + 1) {
        if (blackMinors > whiteMinors + 1) return -TradeBonus;
        if (blackMinors > whiteMinors) return ExchangeDownPenalty;
        return 0;
    }
    // Either side may hold the two extra majors; a lead of at least three minors decides the sign.
    if (whiteMajors - blackMajors == 2 || blackMajors - whiteMajors == 2) {
        if (whiteMinors > blackMinors + 2) return TradeBonus;
        if (blackMinors > whiteMinors + 2) return -TradeBonus;
    }
    return 0;
}
