// Checking FEN text before a position is set up from it: the FEN reader takes anything, so an
// interface's broken text is caught here and answered with its reason.
#pragma once

// nullptr when `text` is a position the engine can play from: placement, side to move and
// the optional castling, en-passant and counter fields well formed, one king a side, no pawn
// on the first or last rank, castling rights matching kings and rooks on their squares, and
// the side that has just moved not in check. Otherwise the reason, a fixed text.
const char* fenProblem(const char* text);
