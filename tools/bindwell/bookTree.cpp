// Building the tree of lines, choosing each node's records and their weights, and the
// breadth-first record layout.
#include "tools/bindwell/bookTree.h"

#include <algorithm>
#include <deque>

namespace {

// The tree move `field` below `parent` (0: the root), added when it is new.
uint32_t findOrAddMove(BookTree& tree, uint32_t parent, uint16_t field) {
    uint32_t first = parent ? tree.moves[parent].firstChild : tree.rootFirst;
    uint32_t last = 0;
    for (uint32_t index = first; index; index = tree.moves[index].nextSibling) {
        if (tree.moves[index].field == field) return index;
        last = index;
    }
    uint32_t added = uint32_t(tree.moves.size());
    tree.moves.push_back(BookTreeMove{0, 0, 0, 0, field});
    if (last) tree.moves[last].nextSibling = added;
    else if (parent) tree.moves[parent].firstChild = added;
    else tree.rootFirst = added;
    return added;
}

// The moves of one node that go into the book, heaviest first (then most played, then
// first seen).
int keptMoves(const BookTree& tree, uint32_t first, int keep, uint32_t minimumGames, uint32_t* kept) {
    uint32_t all[256];
    int count = 0;
    for (uint32_t index = first; index && count < 256; index = tree.moves[index].nextSibling) {
        if (tree.moves[index].games >= minimumGames) all[count++] = index;
    }
    std::stable_sort(all, all + count, [&](uint32_t a, uint32_t b) {
        const BookTreeMove& left = tree.moves[a];
        const BookTreeMove& right = tree.moves[b];
        if (left.points != right.points) return left.points > right.points;
        return left.games > right.games;
    });
    if (count > keep) count = keep;
    std::copy(all, all + count, kept);
    return count;
}

// Records a layout would need with this minimum, stopping once past the format's limit.
uint64_t countRecords(const BookTree& tree, uint32_t minimumGames) {
    uint64_t total = 0;
    std::vector<uint32_t> pending{tree.rootFirst};
    bool root = true;
    uint32_t kept[256];
    while (!pending.empty() && total <= BookMaxRecordIndex) {
        uint32_t first = pending.back();
        pending.pop_back();
        int count = keptMoves(tree, first, root ? BookRootKeep : BookNodeKeep, minimumGames, kept);
        root = false;
        total += uint64_t(count);
        for (int i = 0; i < count; ++i) {
            if (tree.moves[kept[i]].firstChild) pending.push_back(tree.moves[kept[i]].firstChild);
        }
    }
    return total;
}

uint32_t scaledWeight(uint32_t points, uint32_t heaviest) {
    if (heaviest <= BookMaxWeight || points == 0) return points;
    // Scaling keeps every scored move offered: it never rounds a weight down to 0.
    uint64_t weight = uint64_t(points) * BookMaxWeight / heaviest;
    return weight ? uint32_t(weight) : 1;
}

}  // namespace

void startBookTree(BookTree& tree) {
    tree.moves.assign(1, BookTreeMove{0, 0, 0, 0, 0});
    tree.rootFirst = 0;
}

void addBookLine(BookTree& tree, const uint16_t* line, int length, uint32_t whitePoints, uint32_t blackPoints) {
    uint32_t parent = 0;
    for (int ply = 0; ply < length; ++ply) {
        uint32_t index = findOrAddMove(tree, parent, line[ply]);
        tree.moves[index].games += 1;
        tree.moves[index].points += ply % 2 == 0 ? whitePoints : blackPoints;
        parent = index;
    }
}

void layOutBook(const BookTree& tree, BookLayout& layout, uint32_t minimumGames) {
    while (countRecords(tree, minimumGames) > BookMaxRecordIndex) ++minimumGames;
    layout.records.assign(1, BookEntry{0, 0});
    layout.rootCount = 0;
    layout.positions = 0;
    layout.minimumGames = minimumGames;
    if (!tree.rootFirst) return;

    struct PendingNode {
        uint32_t first;       // first tree move of the node
        uint32_t parentSlot;  // record whose child link points here; 0 for the root
    };
    std::deque<PendingNode> queue{{tree.rootFirst, 0}};
    uint32_t kept[256];
    while (!queue.empty()) {
        PendingNode node = queue.front();
        queue.pop_front();
        bool root = node.parentSlot == 0;
        int count = keptMoves(tree, node.first, root ? BookRootKeep : BookNodeKeep, minimumGames, kept);
        if (count == 0) continue;
        uint32_t start = uint32_t(layout.records.size());
        if (root) layout.rootCount = count;
        else layout.records[node.parentSlot].link |= start | uint32_t(count) << 25;
        ++layout.positions;
        uint32_t heaviest = tree.moves[kept[0]].points;
        for (int i = 0; i < count; ++i) {
            const BookTreeMove& move = tree.moves[kept[i]];
            bool avoid = move.games >= AvoidMinGames && move.points == 0;
            uint32_t slot = uint32_t(layout.records.size());
            layout.records.push_back(makeBookEntry(move.field, scaledWeight(move.points, heaviest), avoid, 0, 0));
            if (move.firstChild) queue.push_back({move.firstChild, slot});
        }
    }
}
