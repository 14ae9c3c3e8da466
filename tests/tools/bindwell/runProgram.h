// Test helper: runs a program of the build's bin directory through the shell and collects
// its exit code, standard output and standard error.
#pragma once
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace programTest {

struct ProgramRun {
    int exitCode;  // -1 when the program did not end normally
    std::string out;
    std::string err;
};

inline std::string fileText(const std::filesystem::path& path) {
    std::ifstream stream(path, std::ios::binary);
    std::stringstream text;
    text << stream.rdbuf();
    return text.str();
}

// `arguments` is shell text; `prefix` runs before the program in the same shell (ulimit...).
inline ProgramRun runProgram(const std::filesystem::path& directory, const std::string& program,
                             const std::string& arguments, const std::string& prefix = "") {
    std::filesystem::path out = directory / "run.out";
    std::filesystem::path err = directory / "run.err";
    std::string command = "cd '" + directory.string() + "' && " + prefix + "'" + QUILLON_BIN_DIR + "/" + program +
                          "' " + arguments + " > '" + out.string() + "' 2> '" + err.string() + "'";
    int status = std::system(command.c_str());
    ProgramRun run{-1, fileText(out), fileText(err)};
    std::filesystem::remove(out);
    std::filesystem::remove(err);
    // The shell's wait status: the exit code sits in the second byte when the program ended.
    if (status != -1 && (status & 0x7f) == 0) run.exitCode = (status >> 8) & 0xff;
    return run;
}

}  // namespace programTest
