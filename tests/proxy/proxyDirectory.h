// Test helper: a scratch directory with its own copy of Pagewick (which reads its book beside
// itself), an optional book, and engine wrappers that record what the engine receives, its
// directory and its arguments.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "proxyTestSupport.h"
#include "tests/support/systemHarness.h"

namespace proxyTest {

const std::string BinDir = QUILLON_BIN_DIR;
const std::string Quillon = BinDir + "/SP-x64-Active--Quillon";
const std::string Fairymax = "/usr/games/fairymax";

struct ProxyDirectory {
    std::filesystem::path path = testDirectory();
    std::string pagewick = (path / "Pagewick").string();

    ProxyDirectory() { std::filesystem::copy_file(BinDir + "/Pagewick", pagewick); }
    ~ProxyDirectory() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    void book(const std::vector<unsigned char>& bytes) { writeFile(path / "Quillon.dat", bytes); }
    // A wrapper script around the engine at the given place.
    std::string wrapper(const std::filesystem::path& where, const std::string& engine) {
        return script(where, "here=$(dirname \"$0\")\npwd > \"$here/cwd.txt\"\necho \"$@\" > \"$here/args.txt\"\n"
                             "tee -a \"$here/received.txt\" | \"" + engine + "\"\n");
    }
    // An executable shell script with the given body.
    std::string script(const std::filesystem::path& where, const std::string& body) {
        std::filesystem::create_directories(where.parent_path());
        writeFile(where, "#!/bin/sh\n" + body);
        setFileMode(where.string(), 0755);
        return where.string();
    }
    std::string received(const std::filesystem::path& where) { return readFile(where.parent_path() / "received.txt"); }
};

}  // namespace proxyTest
