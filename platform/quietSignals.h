// Signals that must not end a relaying program: the interface's interrupt (xboard sends it
// to engines that do not refuse it) and writes to a peer that went away (they fail instead).
// Child programs started through childProcess get the default handling back.
#pragma once

void ignoreInterruptAndBrokenPipe();
