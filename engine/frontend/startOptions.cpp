// Reading the start-up options and checking them against the processor count.
#include "engine/frontend/startOptions.h"

#include <cstring>

#include "engine/frontend/textScan.h"

StartOptions startOptions;

namespace {

constexpr int32_t DefaultHashsize = 6;
constexpr int32_t MinHashsize = 1;
constexpr int32_t MaxHashsize = 12;
constexpr int32_t MinThreads = 2;
constexpr int32_t MaxThreads = 8;

// Answers the text after `prefix` when `argument` begins with it, else nullptr.
const char* optionValue(const char* argument, const char* prefix) {
    // The prefixes include the "=", so "hashsize=8" answers "8", while a bare "hashsize" does not
    // match and is ignored.
    size_t length = std::strlen(prefix);
    return std::strncmp(argument, prefix, length) == 0 ? argument + length : nullptr;
}

}  // namespace

int32_t processorCountFromText(const char* text) {
    char buffer[ProcessorTextBytes] = {};
    size_t length = std::strlen(text);
    // A text too long for the buffer is not cut but left out entirely, so that "128" cannot be
    // misread as 12; the zeroed buffer then reads as 0.
    if (length < ProcessorTextBytes) std::memcpy(buffer, text, length);
    return readNumber(buffer);
}

StartOptions readStartOptions(int argc, char** argv, int32_t processorCount, bool multiThreaded) {
    StartOptions options{DefaultHashsize, 1, 1, 1, true};
    bool threadsGiven = false;
    // Index 0 is skipped as the program's name. When an option is repeated, the last one wins, and
    // unknown arguments are passed over.
    for (int i = 1; i < argc; ++i) {
        const char* value;
        if ((value = optionValue(argv[i], "hashsize="))) {
            options.hashsize = readNumber(value);
        } else if (!multiThreaded) {
            continue;
        } else if ((value = optionValue(argv[i], "threads="))) {
            options.threads = readNumber(value);
            threadsGiven = true;
        } else if ((value = optionValue(argv[i], "splitroot="))) {
            options.splitRoot = readNumber(value);
        } else if ((value = optionValue(argv[i], "splitnodes="))) {
            options.splitNodes = readNumber(value);
        }
    }
    if (multiThreaded) {
        if (!threadsGiven) options.threads = processorCount;
        if (options.threads < MinThreads) options.threads = MinThreads;
        // The comparison has to stand between the two limits. The minimum is applied first, so one
        // processor is refused (1 < 2), as is a count of 0. The maximum comes after, so
        // "threads=12" on 8 processors is refused and not quietly lowered to 8, while 16
        // processors without the option pass and then run 8 threads.
        if (processorCount < options.threads) options.enoughProcessors = false;
        if (options.threads > MaxThreads) options.threads = MaxThreads;
    }
    if (options.hashsize < MinHashsize) options.hashsize = MinHashsize;
    if (options.hashsize > MaxHashsize) options.hashsize = MaxHashsize;
    return options;
}
