// The process frame: start-up order, the too-few-processors refusal and the orderly end.
#include "engine/frontend/processFrame.h"

#include "engine/buildConfig.h"
#include "engine/frontend/banner.h"
#include "engine/frontend/commandLine.h"
#include "engine/frontend/commandLoop.h"
#include "engine/frontend/gameRecord.h"
#include "engine/frontend/output.h"
#include "engine/frontend/startOptions.h"
#include "engine/frontend/startUp.h"
#include "engine/frontend/timerThread.h"
#include "engine/search/parallelSearch.h"
#include "engine/search/transpositionTable.h"
#include "platform/console.h"
#include "platform/process.h"

namespace {

// Large enough to tell a present but overlong value from a missing variable.
constexpr int EnvironmentProbeBytes = 4096;

char* argumentVector[MaxArguments];

}  // namespace

int processorCount() {
    static char probe[EnvironmentProbeBytes];
    const char* name = "NUMBER_OF_PROCESSORS";
    if (environmentValue(name, probe, sizeof probe)) return processorCountFromText(probe);
    char online[16];
    // The system's count is turned into text so that both sources pass through the same length
    // rule: 128 online processors count as 0, just as "128" in the variable does.
    formatText(online, sizeof online, "%i", int32_t(onlineProcessorCount()));
    return processorCountFromText(online);
}

void runEngine(int count, char** args) {
    prepareConsole();
    commandLineText(count, args, commandLine, CommandLineBytes);
    int argc = splitCommandLine(commandLine, argumentVector);
    // A single-threaded build passes 0 without asking the system, because readStartOptions looks
    // at the count only when multiThreaded is set.
    int32_t processors = MultiThreaded ? processorCount() : 0;
    startOptions = readStartOptions(argc, argumentVector, processors, MultiThreaded);
    // The refusal comes before startUp, the search threads and the timer thread, so at this point
    // there is nothing of theirs to undo.
    if (!startOptions.enoughProcessors) {
        writeText("error: not enough cores/processors\r\n");
        exitProcess(0);
    }
    startUp(startOptions.hashsize);
    if constexpr (MultiThreaded) {
        initParallelSearch(startOptions.threads, startOptions.splitRoot, startOptions.splitNodes);
    }
    // This is the thread count after readStartOptions has limited it, which can differ from the
    // one asked for.
    printBanner(startOptions.threads);
    startTimerThread();
    resetGameRecord();
    commandLoop(argc, argumentVector);
    freeHashTable();
    // The function is declared [[noreturn]], so it has to end the process here and must not run
    // off its end.
    exitProcess(0);
}
