// FEN words and the king check for the tool's commands.
#include "tools/toolPosition.h"

// Joins command-line words into one text, and tests text for blankness and boards for their kings.
std::string joinWords(int argc, char** argv) {
    std::string text;
    for (int i = 0; i < argc; ++i) {
        if (i > 0) text += ' ';
        text += argv[i];
    }
    return text;
}

// Empty text counts as blank too, which is what joinWords returns for no words.
bool isBlankText(const std::string& text) { return text.find_first_not_of(" \t\r\n") == std::string::npos; }

// White is tested first, so a board without kings reports White's.
const char* kingFault(const Board& board) {
    if (popCount(piecesOf(board, King, White)) != 1) return "White needs exactly one king";
    if (popCount(piecesOf(board, King, Black)) != 1) return "Black needs exactly one king";
    return nullptr;
}
