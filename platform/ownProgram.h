// Where the running program itself lives.
#pragma once

// The directory of the running program's file (from /proc/self/exe) with a trailing "/",
// or an empty text when it cannot be found.
const char* ownProgramDirectory();
