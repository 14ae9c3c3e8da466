// A word a waiting thread sleeps on until another thread wakes it or a timeout passes: the
// waiter takes a ticket, checks what it waits for, and sleeps only while no wake came since
// the ticket, so a wake between the check and the sleep is never lost.
#pragma once
#include <atomic>
#include <cstdint>

struct WakeWord {
    std::atomic<uint32_t> sequence{0};  // counts the wakes
    std::atomic<uint32_t> sleepers{0};  // threads asleep or falling asleep on it
};

inline uint32_t wakeTicket(const WakeWord& word) { return word.sequence.load(std::memory_order_seq_cst); }
// Sleeps until a wake after `ticket`, or about `timeoutMicroseconds`; may return early.
void sleepUntilWoken(WakeWord& word, uint32_t ticket, uint32_t timeoutMicroseconds);
// Wakes every thread asleep on the word; costs no system call when none is.
void wakeSleepers(WakeWord& word);
