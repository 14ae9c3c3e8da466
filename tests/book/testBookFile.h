// Test helper: book files stated record by record (broken ones included) and unique
// temporary paths for them.
#pragma once
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "book/bookFormat.h"
#include "engine/position/types.h"

namespace bookTest {

// Book move field of a coordinate move such as "e2e4".
inline uint16_t fieldOf(const char* move) {
    int from = (move[0] - 'a') + 8 * (move[1] - '1');
    int to = (move[2] - 'a') + 8 * (move[3] - '1');
    return uint16_t(from + 64 * to);
}

// The engine's move word of a coordinate move, without flags.
inline Move engineMove(const char* move) {
    int from = (move[0] - 'a') + 8 * (move[1] - '1');
    int to = (move[2] - 'a') + 8 * (move[3] - '1');
    return makeMoveWord(from, to);
}

inline BookEntry record(const char* move, uint32_t weight, uint32_t child = 0, int count = 0, bool avoid = false) {
    return makeBookEntry(fieldOf(move), weight, avoid, child, count);
}

// The file's bytes: a header (tag, root count byte) and the records from record 1 on.
inline std::vector<unsigned char> bookBytes(int rootCountByte, const std::vector<BookEntry>& records,
                                            uint8_t tag = BookFormatTag) {
    std::vector<unsigned char> bytes(size_t(BookRecordBytes) * (records.size() + 1), 0);
    bytes[0] = tag;
    bytes[1] = uint8_t(rootCountByte);
    for (size_t i = 0; i < records.size(); ++i) encodeBookEntry(records[i], bytes.data() + (i + 1) * BookRecordBytes);
    return bytes;
}

// A fresh directory for this test.
inline std::filesystem::path testDirectory() {
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string("quillon-") + test->test_suite_name() + "-" + test->name() + "-" +
                       std::to_string(std::random_device{}());
    for (char& c : name) {
        if (c == '/') c = '_';
    }
    std::filesystem::path directory = std::filesystem::temp_directory_path() / name;
    std::filesystem::create_directories(directory);
    return directory;
}

inline void writeFile(const std::filesystem::path& path, const std::vector<unsigned char>& bytes) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr) << path;
    ASSERT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), file), bytes.size());
    std::fclose(file);
}

inline std::vector<unsigned char> readFile(const std::filesystem::path& path) {
    std::vector<unsigned char> bytes;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return bytes;
    unsigned char chunk[4096];
    size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) bytes.insert(bytes.end(), chunk, chunk + got);
    std::fclose(file);
    return bytes;
}

// The bytes as an open stream (closed by the caller).
inline std::FILE* openBytes(const std::vector<unsigned char>& bytes) {
    std::FILE* file = std::tmpfile();
    if (!file) return nullptr;
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::rewind(file);
    return file;
}

}  // namespace bookTest
