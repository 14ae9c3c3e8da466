// libFuzzer target: any bytes as a PGN file through the whole compiler (reader, move matching
// on the engine's board, tree, layout); the layout must stay one every reader can walk.
#include <cstdint>
#include <cstdio>

#include "tools/bindwell/compileGames.h"

namespace {

constexpr int FuzzPlyLimit = 24;

void requireSoundLayout(const BookLayout& layout, const CompileCounts& counts) {
    if (counts.gamesUsed + counts.illegalMove + counts.setUpOrVariant + counts.withoutMoves + counts.unclosed !=
        counts.gamesRead)
        __builtin_trap();
    if (layout.rootCount < 0 || layout.rootCount > BookRootKeep) __builtin_trap();
    if (uint64_t(layout.rootCount) + 1 > layout.records.size()) __builtin_trap();
    for (size_t i = 1; i < layout.records.size(); ++i) {
        const BookEntry& entry = layout.records[i];
        if (childCount(entry) > BookNodeKeep) __builtin_trap();
        if (childCount(entry) && (childIndex(entry) <= i || childIndex(entry) + childCount(entry) > layout.records.size()))
            __builtin_trap();
        if (bookMoveField(entry) >> 12) __builtin_trap();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    std::FILE* file = fmemopen(const_cast<uint8_t*>(data), size, "rb");
    if (!file) return 0;
    static PgnReader reader;
    startPgnReader(reader, file);
    BookTree tree;
    startBookTree(tree);
    CompileCounts counts{};
    compileGames(reader, CompileSettings{FuzzPlyLimit, false}, tree, counts);
    std::fclose(file);
    BookLayout layout;
    layOutBook(tree, layout);
    requireSoundLayout(layout, counts);
    return 0;
}
