// Reading the book file: the header, one node, and the walk from the root along a line of
// moves. The file is trusted for nothing: a short read, an index past the end or a bad count
// ends the walk with no node; the walk is bounded by the line, so a cycle cannot hang it.
#pragma once
#include <cstdio>

#include "book/bookFormat.h"

// Reads record 0. Answers false when it cannot be read or its tag is not BookFormatTag;
// otherwise sets rootCount from the signed count byte (0 or less: an empty book).
bool readBookHeader(std::FILE* file, int& rootCount);
// The same, saying what is wrong: a file too short for the header, or a foreign tag (in `tag`).
enum class BookHeaderFault { None, Short, BadTag };
BookHeaderFault readBookHeaderFault(std::FILE* file, int& rootCount, int& tag);

// Reads `count` (1..127) records starting at record `first` into `node`; false on a short read.
bool readBookNode(std::FILE* file, uint32_t first, int count, BookEntry* node);

// Index of the first record of `node` whose move field equals `field`, or -1.
int findBookMove(const BookEntry* node, int count, uint16_t field);

// Walks from the root (rootCount records at record 1) along `moves` (book move fields) and
// leaves the reached node in `node` (BookNodeCapacity records). Answers its record count, or
// 0 when the book is empty, a move is not in its node, a move has no continuation, or a read
// fails.
int walkBook(std::FILE* file, int rootCount, const uint16_t* moves, int moveCount, BookEntry* node);
