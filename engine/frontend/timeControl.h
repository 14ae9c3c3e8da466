// Time control: the limits of a move, the driver's entry into the search, publication of the
// search's result, the periodic check and the end-of-iteration rules.
#pragma once
#include <atomic>
#include <cstdint>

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

// A score this far below the last iteration's buys more time.
constexpr int ScoreDropMargin = 50;

// Search control state, reset at the start of every search. The bit sets are read by every
// search thread and written by the main thread and the root's workers: relaxed atomics.
extern uint32_t searchStart;            // tick count when the search began
extern std::atomic<int32_t> rootMoveIndex;  // root move now being searched
extern int32_t referenceScore;          // score of the last completed iteration
extern std::atomic<uint32_t> searchStatus;
extern std::atomic<uint32_t> searchControl;
// False in the developer tool's bench: the periodic check then leaves standard input alone.
extern bool searchPollsInput;

inline bool hasStatus(uint32_t bits) { return (searchStatus.load(std::memory_order_relaxed) & bits) != 0; }
inline void setStatus(uint32_t bits) { searchStatus.fetch_or(bits, std::memory_order_relaxed); }
inline void clearStatus(uint32_t bits) { searchStatus.fetch_and(~bits, std::memory_order_relaxed); }
inline bool hasControl(uint32_t bits) { return (searchControl.load(std::memory_order_relaxed) & bits) != 0; }
inline void setControl(uint32_t bits) { searchControl.fetch_or(bits, std::memory_order_relaxed); }
inline void clearControl(uint32_t bits) { searchControl.fetch_and(~bits, std::memory_order_relaxed); }

// Milliseconds since searchStart, in 32-bit tick arithmetic.
int32_t searchElapsedMs();

// Computes soft and hard limits (ms) from the game record's clocks and settings.
void allocateTime(int32_t* softLimit, int32_t* hardLimit);
// Runs one search on the game board: mode 1 thinks on the engine's clock, 0 ponders.
void think(uint8_t mode);
// Copies the search's working result into the search record.
void publishResult();
// publishResult, the thinking record, and the score-drop bookkeeping.
void publishIteration();
// On the 50-ms tick, main thread only: input, then the time limits. May set abortNow.
void periodicCheck();
// After iteration `depth` has finished: answers true when the search must stop.
bool endOfIterationStops(int depth);
