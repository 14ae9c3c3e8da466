// Bindwell run to its end with its output captured, and what the user is told about it.
#pragma once
#include <string>

#include "launcher/bookCommand.h"

struct BindwellRun {
    bool started = false;
    int startError = 0;   // errno of a failed start
    int exitCode = -1;    // its exit code, or 128 + the signal that ended it
    std::string output;   // its standard output and standard error, as it printed them
};

// Starts the command with its input closed and collects its output until it ends. While it
// runs, whileWaiting (when given) is called at least every 50 ms, so a window stays drawn.
BindwellRun runBindwell(const BookCommand& command, void (*whileWaiting)(void* context), void* context);

struct BindwellReport {
    bool succeeded = false;
    std::string text;      // for the message window: the summary line, or the error
    std::string ownWords;  // what Leafwright adds to Bindwell's own output, empty when nothing
};

// Success shows Bindwell's last line, its summary; a failure shows all it printed, and
// Leafwright's own words where Bindwell printed nothing or did not run at all.
BindwellReport reportBindwellRun(const BindwellRun& run, const std::string& program);
