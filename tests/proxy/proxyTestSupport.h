// Test helpers for Pagewick: boards stated as FEN placements, book files stated record by
// record, scratch directories and files.
#pragma once
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "book/bookFormat.h"
#include "proxy/moveText.h"
#include "proxy/proxyBoard.h"
#include "tests/support/systemHarness.h"

namespace proxyTest {

// A board from a FEN placement ("rnbqkbnr/pppppppp/8/...") and the side to move ('w'/'b').
inline ProxyBoard boardFrom(const char* placement, char side) {
    ProxyBoard board;
    resetBoard(&board);
    for (auto& row : board.rows) std::memset(row, ' ', 8);
    int rank = 7, file = 0;
    for (const char* c = placement; *c; ++c) {
        if (*c == '/') {
            --rank, file = 0;
        } else if (*c >= '1' && *c <= '8') {
            file += *c - '0';
        } else {
            board.rows[rank][file++] = *c;
        }
    }
    board.sideToMove = side == 'b';
    return board;
}

inline std::string squareText(const ProxyBoard& board, const char* square) {
    return std::string(1, board.rows[square[1] - '1'][square[0] - 'a']);
}

// Book move word of a coordinate move such as "e2e4".
inline uint16_t fieldOf(const char* move) {
    return uint16_t((move[0] - 'a') + 8 * (move[1] - '1') + 64 * ((move[2] - 'a') + 8 * (move[3] - '1')));
}

inline BookEntry record(const char* move, uint32_t weight, uint32_t child = 0, int count = 0, bool avoid = false) {
    return makeBookEntry(fieldOf(move), weight, avoid, child, count);
}

// The file's bytes: a header (tag, root count byte) and the records from record 1 on.
inline std::vector<unsigned char> bookBytes(int rootCount, const std::vector<BookEntry>& records,
                                            uint8_t tag = BookFormatTag) {
    std::vector<unsigned char> bytes(size_t(BookRecordBytes) * (records.size() + 1), 0);
    bytes[0] = tag;
    bytes[1] = uint8_t(rootCount);
    for (size_t i = 0; i < records.size(); ++i) encodeBookEntry(records[i], bytes.data() + (i + 1) * BookRecordBytes);
    return bytes;
}

// A book of one line: each move the only record of its node, weight 1.
inline std::vector<unsigned char> lineBook(const std::vector<const char*>& moves) {
    std::vector<BookEntry> records;
    for (size_t i = 0; i < moves.size(); ++i) {
        bool last = i + 1 == moves.size();
        records.push_back(record(moves[i], 1, last ? 0 : uint32_t(i + 2), last ? 0 : 1));
    }
    return bookBytes(1, records);
}

inline std::filesystem::path testDirectory() {
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string("pagewick-") + test->test_suite_name() + "-" + test->name() + "-" +
                       std::to_string(std::random_device{}());
    for (char& c : name) {
        if (c == '/') c = '_';
    }
    std::filesystem::path directory = std::filesystem::temp_directory_path() / name;
    std::filesystem::create_directories(directory);
    setFileMode(directory.string(), 0755);
    return directory;
}

inline void writeFile(const std::filesystem::path& path, const std::string& bytes) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr) << path;
    ASSERT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), file), bytes.size());
    std::fclose(file);
}

inline void writeFile(const std::filesystem::path& path, const std::vector<unsigned char>& bytes) {
    writeFile(path, std::string(bytes.begin(), bytes.end()));
}

inline std::string readFile(const std::filesystem::path& path) {
    std::string bytes;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return bytes;
    char chunk[4096];
    size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) bytes.append(chunk, got);
    std::fclose(file);
    return bytes;
}

}  // namespace proxyTest
