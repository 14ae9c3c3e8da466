// The wake word on the kernel's futex: the sequence is the futex word, so the kernel itself
// checks that no wake came since the ticket before it puts the thread to sleep.
#include "platform/wakeWord.h"

#include <linux/futex.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <climits>

static_assert(sizeof(std::atomic<uint32_t>) == sizeof(uint32_t), "the futex word is the sequence itself");

void sleepUntilWoken(WakeWord& word, uint32_t ticket, uint32_t timeoutMicroseconds) {
    word.sleepers.fetch_add(1, std::memory_order_seq_cst);
    if (word.sequence.load(std::memory_order_seq_cst) == ticket) {
        timespec timeout{time_t(timeoutMicroseconds / 1000000), long(timeoutMicroseconds % 1000000) * 1000L};
        syscall(SYS_futex, reinterpret_cast<uint32_t*>(&word.sequence), FUTEX_WAIT_PRIVATE, ticket,
                &timeout, nullptr, 0);
    }
    word.sleepers.fetch_sub(1, std::memory_order_seq_cst);
}

void wakeSleepers(WakeWord& word) {
    word.sequence.fetch_add(1, std::memory_order_seq_cst);
    if (word.sleepers.load(std::memory_order_seq_cst) != 0) {
        syscall(SYS_futex, reinterpret_cast<uint32_t*>(&word.sequence), FUTEX_WAKE_PRIVATE, INT_MAX,
                nullptr, nullptr, 0);
    }
}
