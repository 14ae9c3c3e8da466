// The option table: Hash, Threads (MP builds), Ponder, OwnBook, BookFile and Clear Hash.
#include "engine/frontend/uciOptions.h"

#include <cstdio>
#include <cstring>

#include "book/bookProbe.h"
#include "engine/buildConfig.h"
#include "engine/eval/evaluate.h"
#include "engine/frontend/engineResources.h"
#include "engine/frontend/output.h"
#include "engine/frontend/processFrame.h"
#include "engine/frontend/startOptions.h"
#include "engine/frontend/uciOutput.h"
#include "engine/frontend/uciWords.h"
#include "engine/search/transpositionTable.h"

// Holds the UCI option values, announces them and changes them on "setoption". A request is split
// into a name and the text after "value", and the name picks a setter that checks the text before
// anything is stored. Ponder, OwnBook and BookFile live in uciOptions, whereas Hash and Threads
// are passed on to the engine's resource requests and announced from startOptions. resetUciOptions
// has to run before the first announcement, because the zeroed structure has no book path.
UciOptions uciOptions;

namespace {

constexpr int32_t LargestHashsize = 12;
constexpr int64_t MinThreads = 2;
constexpr int64_t MaxThreads = 8;
constexpr int NameBytes = 64;

// The fewest megabytes that hold the table of `hashsize` with the caches.
int64_t megabytesFor(int32_t hashsize) {
    // Counts up one megabyte at a time and ends only when hashsizeForMemory reaches the wanted
    // size, so hashsize must be one that it can return.
    int64_t megabytes = 1;
    while (hashsizeForMemory(megabytes) < hashsize) ++megabytes;
    return megabytes;
}

// The option's name: the words between "name" and "value" (or the end), one blank apart.
// Answers the text after "value", or nullptr when there is none.
const char* readOptionName(const char* text, char* name) {
    name[0] = 0;
    char word[UciWordBytes];
    while ((text = nextWord(text, word)) != nullptr) {
        // The rest of the line is returned whole, so a book path may contain blanks. With nothing
        // after "value" the result is an empty string, which differs from the nullptr for a
        // missing "value".
        if (std::strcmp(word, "value") == 0) return skipBlankBytes(text);
        // The 2 covers the joining blank and the terminating zero: a name of 40 characters still
        // takes a word of 22 (64 bytes), but one of 23 is left out whole and reading goes on.
        if (std::strlen(name) + std::strlen(word) + 2 > NameBytes) continue;
        if (name[0] != 0) std::strcat(name, " ");
        std::strcat(name, word);
    }
    return nullptr;
}

bool readSpin(const char* name, const char* value, int64_t minimum, int64_t maximum,
              int64_t* number) {
    // The null test must come first, since "setoption name Hash" arrives here without a value.
    if (value == nullptr || !readWholeNumber(value, number)) {
        printText("info string %s needs a whole number; unchanged\n", name);
        return false;
    }
    if (*number < minimum || *number > maximum) {
        printText("info string %s must be %i to %i; unchanged\n", name, int32_t(minimum),
                  int32_t(maximum));
        return false;
    }
    return true;
}

bool readCheck(const char* name, const char* value, bool* flag) {
    // The flag is written only on a recognised word, so callers can pass the live option itself
    // and a bad value leaves it as it was.
    if (value != nullptr && sameIgnoringCase(value, "true")) {
        *flag = true;
        return true;
    }
    if (value != nullptr && sameIgnoringCase(value, "false")) {
        *flag = false;
        return true;
    }
    printText("info string %s needs true or false; unchanged\n", name);
    return false;
}

void setHash(const char* value) {
    int64_t megabytes;
    // The upper bound is computed the same way as the maximum announced for Hash, so the two
    // agree.
    if (!readSpin("Hash", value, 1, megabytesFor(LargestHashsize), &megabytes)) return;
    requestMemory(int32_t(megabytes));
}

void setThreads(const char* value) {
    int64_t threads;
    if (!readSpin("Threads", value, MinThreads, MaxThreads, &threads)) return;
    int32_t processors = processorCount();
    requestCores(int32_t(threads));
    // requestCores may settle on another number than the one asked for; startOptions.threads then
    // holds the count in force, and the interface is told about it.
    if (startOptions.threads != threads) {
        printText("info string Threads: %i threads, as the machine has %i processors\n",
                  startOptions.threads, processors);
    }
}

void setBookFile(const char* value) {
    // UCI writes an empty string as "<empty>". That, an empty value and a missing one all restore
    // the default path.
    if (value == nullptr || *value == 0 || std::strcmp(value, "<empty>") == 0) {
        std::strcpy(uciOptions.bookFile, bookFilePath());
        return;
    }
    // The terminating zero needs a byte too, so the longest accepted path has 4095 characters.
    if (std::strlen(value) >= BookPathBytes) {
        printInfoString("BookFile: the path is too long; unchanged");
        return;
    }
    std::strcpy(uciOptions.bookFile, value);
    // The book opens the file at every probe; say now when it cannot.
    if (std::FILE* file = std::fopen(value, "rb")) {
        std::fclose(file);
    } else {
        printInfoString("BookFile: cannot open the file, the book is not used until it can be: ", value);
    }
}

void clearHash() {
    clearHashTable();
    clearEvalCaches();
}

}  // namespace

void resetUciOptions() {
    uciOptions.ponder = false;
    uciOptions.ownBook = true;
    std::strcpy(uciOptions.bookFile, bookFilePath());
}

void printUciOptions() {
    // The default is the smallest amount that yields the current table size, not necessarily the
    // amount last requested.
    printText("option name Hash type spin default %i min 1 max %i\n",
              int32_t(megabytesFor(startOptions.hashsize)), int32_t(megabytesFor(LargestHashsize)));
    if constexpr (MultiThreaded) {
        printText("option name Threads type spin default %i min %i max %i\n", startOptions.threads,
                  int32_t(MinThreads), int32_t(MaxThreads));
    }
    printText("option name Ponder type check default %s\n", uciOptions.ponder ? "true" : "false");
    printText("option name OwnBook type check default %s\n", uciOptions.ownBook ? "true" : "false");
    printText("option name BookFile type string default %s\n", uciOptions.bookFile);
    writeText("option name Clear Hash type button\n");
}

void setUciOption(const char* text) {
    char word[UciWordBytes];
    const char* rest = nextWord(text, word);
    // The null test guards the comparison, because word is only meaningful when nextWord found
    // one.
    if (rest == nullptr || std::strcmp(word, "name") != 0) {
        printInfoString("setoption needs: name <id> [value <x>]");
        return;
    }
    char name[NameBytes];
    const char* value = readOptionName(rest, name);
    if (sameIgnoringCase(name, "Hash")) {
        setHash(value);
    } else if (MultiThreaded && sameIgnoringCase(name, "Threads")) {
        setThreads(value);
    } else if (sameIgnoringCase(name, "Ponder")) {
        readCheck("Ponder", value, &uciOptions.ponder);
    } else if (sameIgnoringCase(name, "OwnBook")) {
        readCheck("OwnBook", value, &uciOptions.ownBook);
    } else if (sameIgnoringCase(name, "BookFile")) {
        setBookFile(value);
    } else if (sameIgnoringCase(name, "Clear Hash")) {
        // A button carries no value, so any text after "value" is ignored.
        clearHash();
    } else {
        printInfoString("unknown option: ", name);
    }
}
