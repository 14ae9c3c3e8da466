// Questions about files by name.
#pragma once

bool isRegularFile(const char* path);  // exists and is a file (not a directory)
