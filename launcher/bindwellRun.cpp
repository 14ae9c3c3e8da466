/*
 * Runs one child program from start to end and turns the result into text for the user.
 * runBindwell fills a BindwellRun with either a start error or the captured output and exit code.
 * reportBindwellRun then works from that record alone, shortening the output for the message text
 * while the record keeps it unaltered.
 */
#include "launcher/bindwellRun.h"

#include <cstring>
#include <vector>

#include "platform/childProcess.h"
#include "platform/descriptorIo.h"

namespace {

constexpr int WaitStepMs = 50;

// Leading blanks stay; text made only of blanks and line ends gives an empty string, which the
// report treats as nothing printed.
std::string trimmed(const std::string& text) {
    size_t end = text.find_last_not_of(" \t\r\n");
    return end == std::string::npos ? std::string() : text.substr(0, end + 1);
}

// Trimming comes first because output usually ends in a newline: "a\nb\n" gives "b", where the
// untrimmed text would give an empty line.
std::string lastLine(const std::string& text) {
    std::string kept = trimmed(text);
    size_t start = kept.find_last_of("\r\n");
    return start == std::string::npos ? kept : kept.substr(start + 1);
}

}  // namespace

BindwellRun runBindwell(const BookCommand& command, void (*whileWaiting)(void* context), void* context) {
    BindwellRun run;
    std::vector<char*> argv;
    // These pointers borrow the strings inside command, so command must outlive the start call.
    for (const std::string& argument : command.arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    ChildProcess child;
    if (!startChildProcess(argv.data(), nullptr, &child, &run.startError)) return run;
    run.started = true;
    closeChildInput(&child);  // Bindwell reads no input
    // Read while it runs: waiting first would stall a child whose output fills the pipe.
    for (;;) {
        if (whileWaiting) whileWaiting(context);
        if (waitReadable(&child.fromChild, 1, WaitStepMs) != 0) continue;
        char buffer[4096];
        size_t got = readSome(child.fromChild, buffer, sizeof buffer);
        // A read of no bytes ends the loop, and only then is the exit code collected.
        if (got == 0) break;
        run.output.append(buffer, got);
    }
    run.exitCode = endChildProcess(&child, -1);
    return run;
}

BindwellReport reportBindwellRun(const BindwellRun& run, const std::string& program) {
    BindwellReport report;
    if (!run.started) {
        report.ownWords = "Bindwell could not be started: " + program + ": " + std::strerror(run.startError);
        report.text = report.ownWords;
        return report;
    }
    report.succeeded = run.exitCode == 0;
    if (report.succeeded) {
        report.text = lastLine(run.output);
        if (report.text.empty()) report.ownWords = "Bindwell ended without printing a summary";
    } else {
        report.text = trimmed(run.output);
        // Code 139, for example, is told as signal 11, below whatever output was captured.
        if (run.exitCode > 128)
            report.ownWords = "Bindwell was ended by signal " + std::to_string(run.exitCode - 128);
        else if (report.text.empty())
            report.ownWords = "Bindwell failed with exit code " + std::to_string(run.exitCode);
    }
    if (!report.ownWords.empty()) report.text += (report.text.empty() ? "" : "\n") + report.ownWords;
    return report;
}
