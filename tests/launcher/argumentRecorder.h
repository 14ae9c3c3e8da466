// Test helper: a stand-in for Bindwell, a real program that writes the arguments it receives
// one to a line into the file "arguments" beside itself, so a test sees exactly what arrived.
#pragma once
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "tests/support/systemHarness.h"

namespace argumentRecorder {

inline std::filesystem::path freshDirectory(const char* name) {
    std::random_device random;
    std::filesystem::path directory =
        std::filesystem::temp_directory_path() / (std::string(name) + "." + std::to_string(ownProcessId()) + "." +
                                                  std::to_string(random()));
    std::filesystem::create_directories(directory);
    return directory;
}

// Writes the recorder into directory and answers its path; then, shell commands it runs after
// recording, stands for what Bindwell prints and how it ends.
inline std::string makeRecorder(const std::filesystem::path& directory, const std::string& then = "") {
    std::filesystem::path program = directory / "Bindwell";
    std::ofstream(program) << "#!/bin/sh\n"
                              "for argument in \"$@\"; do printf '%s\\n' \"$argument\"; done > \"$0.tmp\"\n"
                              "mv \"$0.tmp\" \"$(dirname \"$0\")/arguments\"\n"
                           << then << "\n";
    setFileMode(program.string(), 0755);
    return program.string();
}

// Waits for the recorder started as pid (none when -1) and answers the arguments it received.
inline std::vector<std::string> recordedArguments(const std::filesystem::path& directory, int pid) {
    if (pid > 0) waitForProcess(pid);
    std::vector<std::string> arguments;
    std::ifstream file(directory / "arguments");
    for (std::string line; std::getline(file, line);) arguments.push_back(line);
    return arguments;
}

}  // namespace argumentRecorder
