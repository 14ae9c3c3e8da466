// The debugger output channel: trace text that costs nothing unless someone listens.
// Listening is switched on by naming a file in the environment variable QUILLON_DEBUG_OUTPUT;
// each text is appended to it with one write, so lines of several threads do not tear.
#pragma once

void debugOutput(const char* text);
