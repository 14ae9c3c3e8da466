// Whether the helper threads add processor time to the search. Where the kernel shares the
// processor between programs first and between their threads second (Linux does so between
// sessions), a machine busy with other programs gives this one the same share with two threads
// as with one, and sharing nodes then costs the parallel search's overhead for nothing.
// Thread 0 measures it in windows of about a fifth of a second: with nodes shared, the
// processor time of the whole process; with thread 0 searching alone, its own; in both, how
// long the machine's processors stood idle, which tells a helper waiting for work (share) from
// one waiting for a processor (compare).
#pragma once

// Thread 0, when a search starts: a window opens (the time between searches is not measured).
void startPayoffWindow();
// Thread 0, often during a search: closes the window when it is due and picks the next one.
void notePayoff();
// Any thread: whether nodes are shared now. Relaxed: a stale answer only moves a decision.
bool helpersPay();
// Between searches: share whatever the windows say (on), or let them decide again (off). For
// stress runs, whose point is the sharing itself.
void alwaysShare(bool on);

// The choice between shared and lone windows, as thread 0 keeps it. It begins alone: a lone
// window shows whether the machine has a processor to spare before any node is shared.
struct PayoffWindows {
    bool sharing = false;
    double sharedCores = -1;  // processor time per wall time of the last shared window; -1 none
    double aloneCores = -1;   // thread 0's, of the last lone window
    int windowsInMode = 0;
    int aloneStretch = 10;    // lone windows before sharing is looked at again, idle time unknown
};
// A window of the current mode has closed, having used `cores` (the process's processor time
// per wall time when shared, thread 0's when alone), with `threads` search threads, while the
// machine's processors stood idle `idleCores` per wall time (negative: unknown). Answers
// whether the next window shares.
bool closePayoffWindow(PayoffWindows& windows, double cores, double idleCores, int threads);
