// libFuzzer target: any bytes as the engine's book file, probed as a game asks for it: from the
// start position, each book move found is played and the next probe follows the game, against a
// human and against a computer. Every move the probe answers must be legal in the game position.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

#include "book/bookProbe.h"
#include "engine/frontend/startUp.h"
#include "engine/position/makeMove.h"
#include "engine/position/moveGen.h"
#include "engine/position/readFen.h"
#include "engine/position/tables.h"

namespace {

// Past the probe's ply limit, to see that it stops there.
constexpr int GamePlies = BookPlyLimit + 2;

// The probe opens a named file; one per process, removed when the process ends.
struct ScratchFile {
    std::string path = (std::filesystem::temp_directory_path() /
                        ("quillon-bookProbeFuzz-" + std::to_string(std::random_device{}()))).string();
    ~ScratchFile() { std::remove(path.c_str()); }
};

const std::string& scratchPath() {
    static ScratchFile scratch;
    return scratch.path;
}

bool isIn(Move move, const Move* list, int count) {
    for (int i = 0; i < count; ++i) {
        if (list[i] == move) return true;
    }
    return false;
}

void playFromTheBook(bool computerOpponent, const char* path) {
    static Position game;
    static UndoRecord undo[GamePlies];
    Move moves[GamePlies];
    readFen(game, StartPositionText);
    int ply = 0;
    for (; ply < GamePlies; ++ply) {
        Move legal[MoveListCapacity];
        const int count = legalMoves(game.board, legal);
        const Move move = probeBook(moves, ply, legal, count, computerOpponent, path);
        if (move == NoMove) break;
        if (ply >= BookPlyLimit || !isIn(move, legal, count)) std::abort();
        moves[ply] = move;
        saveState(game, undo[ply]);
        makeMove(game, undo[ply], move, -1);
    }
    while (ply-- > 0) unmakeMove(game, undo[ply], moves[ply]);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    startUp(1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string& path = scratchPath();
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return 0;
    std::fwrite(data, 1, size, file);
    std::fclose(file);
    // The draws depend on the generator: the same input makes the same games.
    randomSeed = uint32_t(size);
    playFromTheBook(false, path.c_str());
    playFromTheBook(true, path.c_str());
    return 0;
}
