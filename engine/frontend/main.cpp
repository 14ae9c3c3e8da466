// The engine program's entry point.
#include "engine/frontend/processFrame.h"

int main(int count, char** args) { runEngine(count, args); }
