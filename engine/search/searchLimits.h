// What a search is asked to do and how it is stopped: the limits record the driver fills before
// each search, the stop bit sets, and the 50-ms tick that paces the stop checks.
#pragma once
#include <atomic>
#include <cstdint>

struct SearchProgress;

struct SearchLimits {
    uint8_t mode;           // 1 thinking on the engine's clock: the time limits apply; 0 pondering
    int32_t softLimit;      // ms
    int32_t hardLimit;      // ms
    int32_t maxDepth;       // iterations run while depth < maxDepth
    bool computerOpponent;  // handed to the evaluation's search start
    // Called by the periodic check on the main thread; nonzero stops the search (a command
    // demanded it). Null: the search reads no input.
    int (*pollInput)();
    // Called after each new best root result has been stored in the root result; may be null.
    void (*newBestResult)();
    // MP builds: the same, called by a helper thread (holding the root's split-point lock) that
    // found the new best result; it only copies the result out. May be null.
    void (*newHelperResult)();
    // Nodes per second of the search's own clock: when non-zero the time rules read the
    // search's nodes, converted at this rate, instead of the wall clock (an interface that
    // limits by nodes sends a rate and a time). 0: the wall clock.
    int64_t nodeRate;
    // Thinking (mode 1) stops once the search has made this many moves, in mid-iteration if
    // need be. 0: no node limit. MP builds count a helper's moves when it leaves its split
    // point, so they may pass a node limit (or a nodeRate budget) by a fraction.
    uint64_t nodeLimit;
    // Progress reports for an interface that shows the search while it runs (searchProgress.h).
    // Called on the main thread only, never holding a lock. May be null.
    void (*progress)(const SearchProgress& report);
};

// The running search's limits; the driver writes them before a search and, on a ponder hit,
// during it (main thread only).
extern SearchLimits searchLimits;

// SearchStatus bits.
constexpr uint32_t scoreDropped = 0x01;          // newest result 50 or more below referenceScore
constexpr uint32_t droppedLastIteration = 0x02;  // the iteration just finished ended dropped
constexpr uint32_t rootResearch = 0x04;          // a root move was searched again this iteration
constexpr uint32_t easyMove = 0x08;              // one move stands out
constexpr uint32_t timeUp = 0x10;                // the search should end
constexpr uint32_t inputStop = 0x20;             // a command demanded the stop
// SearchControl bits.
constexpr uint32_t iterationDone = 0x01;         // at least one iteration completed
constexpr uint32_t abortNow = 0x02;              // the search must unwind at once

// Search control state, reset at the start of every search. The bit sets are read by every
// search thread and written by the main thread and the root's workers: relaxed atomics.
extern uint32_t searchStart;                // tick count when the search began
extern std::atomic<int32_t> rootMoveIndex;  // root move now being searched
extern int32_t referenceScore;              // score of the last completed iteration
extern std::atomic<uint32_t> searchStatus;
extern std::atomic<uint32_t> searchControl;

// Set to TimerTick every 50 ms by the front end's timer thread; cleared by the polling search,
// which leaves NodeTick instead while it counts nodes, so that its next node checks again. A
// lost or doubled tick only moves a check by 50 ms, so relaxed order is enough.
extern std::atomic<uint8_t> tickFlag;
constexpr uint8_t TimerTick = 1;  // input and clock are due
constexpr uint8_t NodeTick = 2;   // only the node count is due

inline bool hasStatus(uint32_t bits) { return (searchStatus.load(std::memory_order_relaxed) & bits) != 0; }
inline void setStatus(uint32_t bits) { searchStatus.fetch_or(bits, std::memory_order_relaxed); }
inline void clearStatus(uint32_t bits) { searchStatus.fetch_and(~bits, std::memory_order_relaxed); }
inline bool hasControl(uint32_t bits) { return (searchControl.load(std::memory_order_relaxed) & bits) != 0; }
inline void setControl(uint32_t bits) { searchControl.fetch_or(bits, std::memory_order_relaxed); }
inline void clearControl(uint32_t bits) { searchControl.fetch_and(~bits, std::memory_order_relaxed); }

// Milliseconds since searchStart, in 32-bit tick arithmetic.
int32_t searchElapsedMs();
// The time the stop rules go by: searchElapsedMs, or with a nodeRate the nodes so far at
// that rate.
int64_t searchClockMs();
// Node limits need a count checked more often than the tick: true while the running search
// has a nodeRate or a nodeLimit.
bool searchCountsNodes();
