// The book writer: where the book goes, header, records, temporary file and rename.
#include "tools/bindwell/bookWriter.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>

namespace fs = std::filesystem;

namespace {

// Each try draws a fresh suffix; when all of them collide, openTemporary returns null with errno
// still EEXIST.
constexpr int TemporaryNameTries = 16;
constexpr int MaxLinkHops = 40;  // as the kernel's own limit on a chain of links

// The phrases complete "it is ..." in resolveBookPath, which has already dealt with regular files,
// missing names and symbolic links before it asks.
const char* kindOf(fs::file_type type) {
    switch (type) {
        case fs::file_type::directory: return "a directory";
        case fs::file_type::fifo: return "a FIFO";
        case fs::file_type::character: return "a character device";
        case fs::file_type::block: return "a block device";
        case fs::file_type::socket: return "a socket";
        default: return "something other than a file";
    }
}

bool writeRecords(std::FILE* file, const BookLayout& layout) {
    // The header fills one whole record slot, its unset bytes zero, so records[i] lands at byte i
    // * BookRecordBytes; records[0] itself is not written.
    unsigned char header[BookRecordBytes] = {BookFormatTag, uint8_t(layout.rootCount)};
    if (std::fwrite(header, 1, sizeof header, file) != sizeof header) return false;
    unsigned char block[BookRecordBytes * 512];
    size_t filled = 0;
    for (size_t i = 1; i < layout.records.size(); ++i) {
        encodeBookEntry(layout.records[i], block + filled);
        filled += BookRecordBytes;
        // Writes on a full block or after the last record: 600 entries go out as 512 and then 88.
        // A layout with no entry past index 0 leaves the header alone.
        if (filled == sizeof block || i + 1 == layout.records.size()) {
            if (std::fwrite(block, 1, filled, file) != filled) return false;
            filled = 0;
        }
    }
    // Flushing here brings out errors on bytes still buffered, such as a full disk, while the
    // caller can still read errno.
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
        // Only a name collision is worth another try; other failures return null at once, with
        // errno left for writeBookFile.
        if (file || errno != EEXIST) return file;
    }
    return nullptr;
}

}  // namespace

bool resolveBookPath(const std::string& path, std::string& target, std::string& error) {
    fs::path current = path;
    for (int hops = 0;; ++hops) {
        std::error_code code;
        fs::file_status status = fs::symlink_status(current, code);
        // A missing name has to be accepted before `code` is tested, because a library may set the
        // error code for it too. A dangling link thus yields the name it points to.
        if (status.type() == fs::file_type::not_found || status.type() == fs::file_type::regular) {
            target = current.string();
            return true;
        }
        if (code) {
            error = "cannot write " + path + ": " + code.message();
            return false;
        }
        if (status.type() != fs::file_type::symlink) {
            error = "cannot replace " + path + ": it is " + kindOf(status.type()) + ", not a regular file";
            if (current != path) error += " (" + current.string() + ", reached through symbolic links)";
            return false;
        }
        fs::path link = fs::read_symlink(current, code);
        // With hops counted from 0, 40 links are followed and the 41st is refused, which also ends
        // a loop.
        if (code || hops == MaxLinkHops) {
            error = "cannot write " + path + ": " + (code ? code.message() : "too many levels of symbolic links");
            return false;
        }
        // A relative link counts from the directory that holds it: /a/book pointing to ../b/x
        // becomes /a/../b/x.
        current = link.is_absolute() ? link : current.parent_path() / link;
    }
}

bool writeBookFile(const char* path, const BookLayout& layout, std::string& error) {
    std::string target;
    if (!resolveBookPath(path, target, error)) return false;
    std::error_code code;
    fs::file_status old = fs::status(target, code);
    // False when the target does not exist yet; the new book then keeps the mode it was created
    // with.
    bool replacing = old.type() == fs::file_type::regular;

    std::string temporary;
    std::FILE* file = openTemporary(target, temporary);
    if (!file) {
        // Saved at once, since building the message may change errno.
        int openErrno = errno;
        error = std::string("cannot write ") + path + ": " + std::strerror(openErrno);
        // The book is written beside its target first, so it is the directory that refuses.
        if (openErrno == EACCES || openErrno == EPERM || openErrno == EROFS) {
            // A bare file name has an empty parent path, reported as ".".
            std::string directory = fs::path(target).parent_path().string();
            error = std::string("cannot write ") + path + ": cannot create a file in directory " +
                    (directory.empty() ? "." : directory) + " (the book is written beside its target, then renamed): " +
                    std::strerror(openErrno);
        }
        return false;
    }
    bool written = writeRecords(file, layout);
    int writeErrno = errno;
    // The file is closed even after a failed write, but then the earlier error is the one
    // reported.
    if (std::fclose(file) != 0 && written) {
        written = false;
        writeErrno = errno;
    }
    if (written && replacing) {
        // Done before the rename, so the book does not appear under its final name with the wrong
        // mode.
        fs::permissions(temporary, old.permissions(), fs::perm_options::replace, code);
        if (code) {
            written = false;
            writeErrno = code.value();
        }
    }
    if (!written) {
        std::remove(temporary.c_str());
        error = std::string("cannot write ") + path + ": " + std::strerror(writeErrno);
        return false;
    }
    // Both names share a directory, so the rename replaces the old book in one step, without
    // copying.
    if (std::rename(temporary.c_str(), target.c_str()) != 0) {
        int renameErrno = errno;
        std::remove(temporary.c_str());
        error = std::string("cannot replace ") + path + ": " + std::strerror(renameErrno);
        return false;
    }
    return true;
}
