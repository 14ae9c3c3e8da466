// libFuzzer target: any bytes as a book file through both readers: the engine's probe along
// lines taken from the file itself (so cycles and bad links are followed), and the tool's
// node print and whole-file check.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>

#include "book/bookProbe.h"
#include "tools/commands.h"

namespace {

constexpr int LinesTried = 24;

// The tool reads a named file; one per process, removed when the process ends.
struct ScratchFile {
    std::string path = (std::filesystem::temp_directory_path() /
                        ("quillon-bookWalkFuzz-" + std::to_string(std::random_device{}()))).string();
    ~ScratchFile() { std::remove(path.c_str()); }
};

const std::string& scratchPath() {
    static ScratchFile scratch;
    return scratch.path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::FILE* file = std::tmpfile();
    if (!file) return 0;
    std::fwrite(data, 1, size, file);

    // Lines made of the file's own move fields, in file order: record 1, records 1-2, ...
    Move line[BookPlyLimit];
    int length = 0;
    for (size_t offset = 8; offset + 8 <= size && length < LinesTried; offset += 8) {
        uint32_t moveWord = uint32_t(data[offset + 4]) | uint32_t(data[offset + 5]) << 8;
        pickBookMove(file, line, length, BookChoiceLimit);
        line[length++] = makeMoveWord((moveWord >> 0) & 63, (moveWord >> 6) & 63);
    }
    pickBookMove(file, line, length, BookComputerChoiceLimit);
    std::fclose(file);

    const std::string& path = scratchPath();
    std::FILE* scratch = std::fopen(path.c_str(), "wb");
    if (!scratch) return 0;
    std::fwrite(data, 1, size, scratch);
    std::fclose(scratch);
    char check[] = "check";
    char e2e4[] = "e2e4";
    char e7e5[] = "e7e5";
    std::string pathText = path;
    char* checkArgs[] = {check, pathText.data()};
    bookCommand(2, checkArgs);
    char* showArgs[] = {pathText.data(), e2e4, e7e5};
    bookCommand(3, showArgs);
    return 0;
}
