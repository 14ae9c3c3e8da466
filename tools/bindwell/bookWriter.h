// Writing a laid-out book: into a temporary file beside the target, renamed into place only
// once every byte is written, so a failure never leaves a half-written book or harms an
// existing one.
#pragma once
#include <string>

#include "tools/bindwell/bookTree.h"

// Answers true when `path` holds the new book; otherwise `error` says why, the temporary file
// is gone and whatever stood at `path` is untouched.
bool writeBookFile(const char* path, const BookLayout& layout, std::string& error);
