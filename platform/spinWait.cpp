// The yield of a waiting thread.
#include "platform/spinWait.h"

#include <sched.h>

void yieldProcessor() { sched_yield(); }
