// Turns a move token of a PGN file (SAN in its usual spellings, or coordinates) into the
// legal move of the position that it names.
#pragma once
#include "engine/position/board.h"

enum class TokenMatch : uint8_t { Found, NotAMove, NoLegalMove, Ambiguous };

// The one move of `legal` (the position's legal moves) that `token` names, or 0 when it
// names none, or more than one; `match`, when given, says which.
Move findTokenMove(const Board& board, const Move* legal, int legalCount, const char* token,
                   TokenMatch* match = nullptr);

// The same answer from the position alone, several times faster: only the moves the token
// could name are tested for legality.
Move findGameMove(const Board& board, const char* token, TokenMatch* match = nullptr);
