// The "go" command: its fields, and the search limits they give under the engine's time rules.
#pragma once
#include <cstdint>

struct GoRequest {
    int64_t clockMs[2];      // wtime and btime by colour (Black 0, White 1); -1: not sent
    int64_t incrementMs[2];  // winc and binc; 0 when not sent
    int64_t movesToGo;       // 0: not sent
    int64_t moveTimeMs;      // -1: not sent
    int64_t depth;           // 0: not sent
    int64_t mate;            // moves; 0: not sent
    int64_t nodes;           // 0: not sent
    bool infinite;
    bool ponder;
};

// Reads the words after "go". A word it does not know, or a field without a proper value, is
// reported with "info string" and skipped: the search still starts, so the interface always
// gets its "bestmove".
GoRequest readGoRequest(const char* text);

struct GoLimits {
    uint8_t mode;              // 1: the limits apply now; 0: none until "ponderhit"
    int32_t softLimit;         // ms, for mode 1 (and after a ponder hit)
    int32_t hardLimit;
    int32_t maxDepth;          // iterations run while depth < maxDepth
    uint64_t nodeLimit;        // 0: none
    bool waitsForStop;         // infinite or ponder: "bestmove" only after "stop" or "ponderhit"
};

// The limits for the side to move; `ponderOption` is the Ponder option (the opponent's time
// is expected to be used too).
GoLimits limitsForGo(const GoRequest& request, int sideToMove, bool ponderOption);
