// Reading the engine path text: which program it names (the text may hold blanks and carry
// arguments), its directory, and the address of a remote engine.
#pragma once

constexpr int EnginePathCapacity = 1044;

struct EngineProgram {
    char program[EnginePathCapacity];    // the program file found, empty when none was found
    char arguments[EnginePathCapacity];  // the text after it
    char directory[EnginePathCapacity];  // its directory, empty for none
};

// Finds the program: the text before a blank that names a file, tried blank by blank from the
// left (a closing double quote before the blank may end the name); else the text up to a
// ".exe" naming a file; else the whole text.
void locateEngine(const char* pathText, EngineProgram* found);

// Whether the path names a remote engine ("remote:" in any case).
bool isRemotePath(const char* pathText);
// Host and port of a remote path: the first word after "remote:", without any "scheme://";
// "host:port", or host alone for port 514. Answers false when there is no host.
bool parseRemoteAddress(const char* pathText, char* host, int hostCapacity, int* port);
