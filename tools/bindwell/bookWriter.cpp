// The book writer: header, records, temporary file and rename.
#include "tools/bindwell/bookWriter.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>

namespace {

constexpr int TemporaryNameTries = 16;

bool writeRecords(std::FILE* file, const BookLayout& layout) {
    unsigned char header[BookRecordBytes] = {BookFormatTag, uint8_t(layout.rootCount)};
    if (std::fwrite(header, 1, sizeof header, file) != sizeof header) return false;
    unsigned char block[BookRecordBytes * 512];
    size_t filled = 0;
    for (size_t i = 1; i < layout.records.size(); ++i) {
        encodeBookEntry(layout.records[i], block + filled);
        filled += BookRecordBytes;
        if (filled == sizeof block || i + 1 == layout.records.size()) {
            if (std::fwrite(block, 1, filled, file) != filled) return false;
            filled = 0;
        }
    }
    return std::fflush(file) == 0 && !std::ferror(file);
}

// Opens a new file beside `path` under a name no other run uses ("x": fails if it exists).
std::FILE* openTemporary(const std::string& path, std::string& temporary) {
    std::random_device source;
    for (int attempt = 0; attempt < TemporaryNameTries; ++attempt) {
        char suffix[24];
        std::snprintf(suffix, sizeof suffix, ".tmp-%08x", unsigned(source()));
        temporary = path + suffix;
        std::FILE* file = std::fopen(temporary.c_str(), "wbx");
        if (file || errno != EEXIST) return file;
    }
    return nullptr;
}

}  // namespace

bool writeBookFile(const char* path, const BookLayout& layout, std::string& error) {
    std::string temporary;
    std::FILE* file = openTemporary(path, temporary);
    if (!file) {
        error = std::string("cannot write ") + path + ": " + std::strerror(errno);
        return false;
    }
    bool written = writeRecords(file, layout);
    int writeErrno = errno;
    if (std::fclose(file) != 0 && written) {
        written = false;
        writeErrno = errno;
    }
    if (!written) {
        std::remove(temporary.c_str());
        error = std::string("cannot write ") + path + ": " + std::strerror(writeErrno);
        return false;
    }
    if (std::rename(temporary.c_str(), path) != 0) {
        int renameErrno = errno;
        std::remove(temporary.c_str());
        error = std::string("cannot replace ") + path + ": " + std::strerror(renameErrno);
        return false;
    }
    return true;
}
