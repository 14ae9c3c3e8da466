// Ignoring the interface's interrupt and broken pipes.
#include "platform/quietSignals.h"

#include <signal.h>

void ignoreInterruptAndBrokenPipe() {
    signal(SIGINT, SIG_IGN);
    signal(SIGPIPE, SIG_IGN);
}
