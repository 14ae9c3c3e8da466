// Writing a laid-out book: into a temporary file beside the target, renamed into place only
// once every byte is written, so a failure never leaves a half-written book or harms an
// existing one. The output path may name a new file, a regular file or a symbolic link to
// either; a link is followed, so the link stays and its target receives the book.
#pragma once
#include <string>

#include "tools/bindwell/bookTree.h"

// Where a book for `path` would be written: the path with its symbolic links followed. Answers
// false, with `error` saying why, when that is something other than a regular file or a name
// still free (a directory, FIFO, device, socket, or a link that loops).
bool resolveBookPath(const std::string& path, std::string& target, std::string& error);

// Answers true when `path` (or the file its links lead to) holds the new book, with the mode
// of the file it replaced; otherwise `error` says why, the temporary file is gone and
// whatever stood at `path` is untouched.
bool writeBookFile(const char* path, const BookLayout& layout, std::string& error);
