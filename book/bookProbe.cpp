// Temporary: no book yet.
#include "book/bookProbe.h"

Move probeBook() { return 0; }
