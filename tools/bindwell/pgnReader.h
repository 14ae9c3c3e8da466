// Streaming PGN reader: splits a file into games and hands over each game's main-line move
// tokens, its result and whether it starts from the standard position of standard chess.
#pragma once
#include <cstdint>
#include <cstdio>

constexpr int PgnMaxMoveTokens = 1000;  // moves after this are not looked at
constexpr int PgnTokenBytes = 16;       // a longer token cannot be a move

enum class PgnResult : uint8_t { Unknown, WhiteWins, BlackWins, Draw };

// A fault that cut the game short: a comment or variation never closed. The reader resumes at
// the next tag section, so only this game is lost.
enum class PgnDefect : uint8_t { None, UnclosedComment, UnclosedVariation };

struct PgnGame {
    char moves[PgnMaxMoveTokens][PgnTokenBytes];  // main-line move tokens, move numbers removed
    uint64_t moveLines[PgnMaxMoveTokens];         // the line each token stands on
    int moveCount;
    uint64_t firstLine;      // the line of the game's first tag or token
    PgnResult result;        // the termination marker, else the Result tag
    PgnResult tagResult;
    int nullMoveAt;          // index in `moves` of the first "--", "Z0" and the like; -1 for none
    bool startsElsewhere;    // a FEN tag that is not the standard start position
    bool otherVariant;       // a Variant tag other than standard chess
    char variant[32];        // the Variant tag's value
    PgnDefect defect;
    uint64_t defectLine;     // the line of the comment's brace or the variation's parenthesis
};

struct PgnReader {
    std::FILE* file;
    unsigned char buffer[1 << 16];
    size_t position;
    size_t length;
    uint64_t bytesRead;
    uint64_t line;    // of the next byte, from 1
    bool atLineStart;
    bool readFailed;  // the stream reported an error (not the end)
    bool atEnd;
};

void startPgnReader(PgnReader& reader, std::FILE* file);

// Reads the next game into `game`. Answers false at the end of the input when no further game
// has begun. A game ends at its termination marker, at a tag that follows its movetext, or at
// the end of the input. A comment or variation still open at a line holding a tag pair (or at
// the end) ends the game there with its defect set.
bool readPgnGame(PgnReader& reader, PgnGame& game);
