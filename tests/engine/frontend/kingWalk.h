// Force-mode move texts shared by the protocol transcripts.
#pragma once
#include <string>
#include <vector>

// A white king's walk from a1 over ranks 1 to 6 and on along rank 7, with the black king
// stepping between h8 and g8: 100 reversible plies and no position three times.
inline std::string fiftyMoveWalk(int plies) {
    std::vector<std::string> squares;
    for (int rank = 1; rank <= 6; ++rank) {
        for (int i = 0; i < 8; ++i) {
            char file = char(rank % 2 ? 'a' + i : 'h' - i);
            squares.push_back(std::string(1, file) + char('0' + rank));
        }
    }
    for (char file : {'a', 'b', 'c', 'd'}) squares.push_back(std::string(1, file) + "7");
    std::string text;
    for (int ply = 0; ply < plies; ++ply) {
        int move = ply / 2;
        if (ply % 2 == 0) {
            text += squares[size_t(move)] + squares[size_t(move) + 1] + "\n";
        } else {
            text += move % 2 == 0 ? "h8g8\n" : "g8h8\n";
        }
    }
    return text;
}
