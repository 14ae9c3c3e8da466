// The tests' process harness: starts an engine program from the build's bin directory with
// pipes on its standard input and output, feeds it text and collects everything it writes; runs
// command lines; puts a pipe in place of the test's own standard input.
#pragma once
#include <string>
#include <utility>
#include <vector>

struct EngineProcess {
    int pid = -1;     // process id
    int input = -1;   // our end of the engine's standard input
    int output = -1;  // our end of the engine's standard output
};

// An environment change: a value to set, or nullptr in .second to remove the variable.
using EnvironmentChange = std::pair<std::string, const char*>;

EngineProcess startEngine(const std::string& build, const std::vector<std::string>& args,
                          const std::vector<EnvironmentChange>& environment = {});
void sendText(EngineProcess& engine, const std::string& text);
void closeInput(EngineProcess& engine);
// Reads until the engine closes its output or the time runs out.
std::string readAll(EngineProcess& engine, int timeoutMs = 20000);
// Reads until `marker` has arrived (answers everything read) or the time runs out.
std::string readUntil(EngineProcess& engine, const std::string& marker, int timeoutMs = 20000);
// The exit code, or -1 when the engine had to be killed after the timeout or died by a signal.
int waitForExit(EngineProcess& engine, int timeoutMs = 20000);

// Runs the engine on `input` (input then closed) and answers its whole output and exit code.
struct EngineRun {
    std::string output;
    int exitCode;
};
EngineRun runEngineOnce(const std::string& build, const std::vector<std::string>& args,
                        const std::string& input,
                        const std::vector<EnvironmentChange>& environment = {});

// What an engine wrote after its three banner lines ("(no banner) " and everything when the
// banner is incomplete).
std::string afterBanner(const std::string& output);

// The six engine builds.
extern const std::vector<std::string> allBuilds;
// A build name fit for a test name: its dashes dropped.
std::string buildTestName(const std::string& build);

// A shell command line's standard output and exit code (-1 when a signal ended it).
struct CommandRun {
    std::string output;
    int exitCode;
};
CommandRun runCommand(const std::string& commandLine);

// The test's standard input replaced by a pipe whose writing end the test holds.
struct InputPipe {
    int savedInput = -1;  // the original standard input, kept for restoreInput
    int writer = -1;      // the pipe's writing end; -1 once closed
};
bool redirectInputToPipe(InputPipe& input);
bool writeToPipe(InputPipe& input, const std::string& text);
void closePipeWriter(InputPipe& input);
// Closes the writer if still open and gives the test its standard input back.
void restoreInput(InputPipe& input);
