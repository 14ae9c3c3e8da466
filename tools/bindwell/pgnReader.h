// Streaming PGN reader: splits a file into games and hands over each game's main-line move
// tokens, its result and whether it starts from the standard position of standard chess.
#pragma once
#include <cstdint>
#include <cstdio>

constexpr int PgnMaxMoveTokens = 1000;  // moves after this are not looked at
constexpr int PgnTokenBytes = 16;       // a longer token cannot be a move

enum class PgnResult : uint8_t { Unknown, WhiteWins, BlackWins, Draw };

struct PgnGame {
    char moves[PgnMaxMoveTokens][PgnTokenBytes];  // main-line move tokens, move numbers removed
    int moveCount;
    PgnResult result;        // the termination marker, else the Result tag
    PgnResult tagResult;
    bool hasNullMove;        // "--", "Z0" and the like in the main line
    bool startsElsewhere;    // a FEN tag that is not the standard start position
    bool otherVariant;       // a Variant tag other than standard chess
};

struct PgnReader {
    std::FILE* file;
    unsigned char buffer[1 << 16];
    size_t position;
    size_t length;
    uint64_t bytesRead;
    bool atLineStart;
    bool readFailed;  // the stream reported an error (not the end)
    bool atEnd;
};

void startPgnReader(PgnReader& reader, std::FILE* file);

// Reads the next game into `game`. Answers false at the end of the input when no further game
// has begun. A game ends at its termination marker, at a tag that follows its movetext, or at
// the end of the input.
bool readPgnGame(PgnReader& reader, PgnGame& game);
