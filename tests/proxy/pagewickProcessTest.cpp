// Pagewick as a program: driven over pipes with real engines behind it (Quillon, fairymax, a
// remote engine through socat), its options, its book failures, and the engine's death.
#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <thread>

#include "platform/tcpLink.h"
#include "pagewickSession.h"
#include "proxyDirectory.h"
#include "proxyTestSupport.h"
#include "tests/support/systemHarness.h"

namespace {

namespace fs = std::filesystem;
using proxyTest::Session;

using proxyTest::Fairymax;
using proxyTest::ProxyDirectory;
using proxyTest::Quillon;
// Runs Pagewick as a child process on pipes and checks what the chess interface and the engine
// behind it each get to see. A test prepares a scratch directory, with or without a book, starts a
// Session there, sends protocol lines and waits for the answers. Each successful waitFor moves the
// matched point forward, so the order of the waits is checked too. What the engine received is
// read from the wrapper script's files, after waitExit has seen Pagewick end.
constexpr const char* OutOfBook = "Pagewick is out of book moves. Redirecting to engine.\n";
constexpr const char* Clock = "level 40 0:20 0\ntime 2000\notim 2000\n";

std::string banner() { return "Pagewick 2.3d."; }

// The book holds e2e4 e7e5 g1f3. White's e2e4 is answered from it, g1f3 is its leaf and hands the
// game to Quillon, and the second new must bring the book back into play.
TEST(PagewickProgram, BookPhaseThenQuillonThenNewGame) {
    ProxyDirectory dir;
    dir.book(proxyTest::lineBook({"e2e4", "e7e5", "g1f3"}));
    std::string engine = dir.wrapper(dir.path / "engine" / "quillon.sh", Quillon);
    fs::path debug = dir.path / "debug.txt";
    // A child takes its environment when it starts, so the variable is set just around this start
    // and the engines of later tests do not get it.
    setenv("QUILLON_DEBUG_OUTPUT", debug.c_str(), 1);
    Session session;
    ASSERT_TRUE(session.start({dir.pagewick, engine}, dir.path.string()));
    unsetenv("QUILLON_DEBUG_OUTPUT");
    session.send("xboard\nprotover 2\n");
    // The engine's feature line of protocol version 2 ends with done=1.
    ASSERT_TRUE(session.waitFor(" done=1")) << session.output;
    EXPECT_EQ(session.output.rfind(banner(), 0), 0u);
    session.send(std::string("new\n") + Clock + "e2e4\n");
    ASSERT_TRUE(session.waitFor("Pagewick book move:\nmove e7e5\n")) << session.output;
    session.send("g1f3\n");
    ASSERT_TRUE(session.waitForAside(OutOfBook)) << session.output;
    // The search begins right after move e7e5, so an engine move printed ahead of the hand-over
    // message still counts.
    ASSERT_TRUE(session.waitFor("move ")) << session.output;
    session.send("new\ngo\n");
    ASSERT_TRUE(session.waitFor("Pagewick book move:\nmove e2e4\n")) << session.output;
    session.send("quit\n");
    EXPECT_EQ(session.waitExit(), 0) << session.output;
    // Each move of the book phase reaches the engine behind its own force, which keeps it from
    // answering; the go after g1f3 is where it takes over. In the second game new arrives twice
    // though it was sent once, and neither that game's go nor the quit is passed on.
    EXPECT_EQ(dir.received(engine), std::string("xboard\nprotover 2\nnew\n") + Clock +
                                        "force\ne2e4\nforce\ne7e5\nforce\ng1f3\ngo\nnew\nnew\nforce\ne2e4\n");
    EXPECT_EQ(proxyTest::readFile(dir.path / "engine" / "cwd.txt"), (dir.path / "engine").string() + "\n");
    EXPECT_EQ(session.output.find("Illegal"), std::string::npos) << session.output;
    std::string trace = proxyTest::readFile(debug);
    EXPECT_NE(trace.find("<-: e2e4\n"), std::string::npos) << trace;
    EXPECT_NE(trace.find("<-: new\n"), std::string::npos) << trace;
    EXPECT_NE(trace.find("->: feature ping=1"), std::string::npos) << trace;
}

TEST(PagewickProgram, FairymaxBehind) {
    ProxyDirectory dir;
    dir.book(proxyTest::lineBook({"e2e4", "e7e5"}));
    Session session;
    ASSERT_TRUE(session.start({dir.pagewick, Fairymax}, dir.path.string()));
    session.send("xboard\nprotover 2\n");
    ASSERT_TRUE(session.waitFor("done=1")) << session.output;
    // fairymax asks for pings; its answer must come through the book phase.
    session.send(std::string("new\n") + Clock + "ping 7\n");
    ASSERT_TRUE(session.waitFor("pong 7")) << session.output;
    // The short form e4 has to be understood as e2e4, since the book records only squares.
    session.send("e4\n");
    ASSERT_TRUE(session.waitFor("Pagewick book move:\nmove e7e5\n")) << session.output;
    session.send("d2d4\n");
    ASSERT_TRUE(session.waitForAside(OutOfBook)) << session.output;
    ASSERT_TRUE(session.waitFor("move ")) << session.output;
    session.send("quit\n");
    EXPECT_EQ(session.waitExit(), 0) << session.output;
}

TEST(PagewickProgram, RemoteEngineOverTcp) {
    int port = 20000 + int(std::random_device{}() % 30000);
    proxyTest::Session socat;
    // With fork, socat starts a fresh Quillon for each connection, so the probe below and both
    // sessions get one of their own.
    ASSERT_TRUE(socat.start({"socat", "TCP-LISTEN:" + std::to_string(port) + ",bind=127.0.0.1,reuseaddr,fork",
                             "EXEC:" + Quillon},
                            "/"));
    bool listening = false;
    // Up to 100 tries with 50 ms between them give socat about 5 seconds to open its port.
    for (int i = 0; i < 100 && !listening; ++i) {
        int fd = connectTcp("127.0.0.1", port);
        listening = fd >= 0;
        if (listening) closeTcpLink(fd);
        else std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ASSERT_TRUE(listening);

    ProxyDirectory dir;
    dir.book(proxyTest::lineBook({"e2e4"}));
    // Both spellings must lead to the same engine: prefix in either case, blank after the colon,
    // tcp scheme, host name for address.
    const std::string paths[] = {"remote:127.0.0.1:" + std::to_string(port), "REMOTE: tcp://localhost:" + std::to_string(port)};
    for (const std::string& path : paths) {
        Session session;
        ASSERT_TRUE(session.start({dir.pagewick, path}, dir.path.string()));
        session.send("xboard\nprotover 2\n");
        ASSERT_TRUE(session.waitFor(" done=1")) << path << session.output;
        session.send(std::string("new\n") + Clock + "go\n");
        ASSERT_TRUE(session.waitFor("Pagewick book move:\nmove e2e4\n")) << session.output;
        session.send("c7c5\n");
        ASSERT_TRUE(session.waitForAside(OutOfBook)) << session.output;
        ASSERT_TRUE(session.waitFor("move ")) << session.output;
        session.send("quit\n");
        EXPECT_EQ(session.waitExit(), 0) << session.output;
    }
    // The listener has to be gone before the last start, or that connection could still be
    // accepted.
    terminateProcess(socat.child.pid);
    socat.waitExit();

    Session refused;  // nobody listens there any more
    ASSERT_TRUE(refused.start({dir.pagewick, paths[0]}, dir.path.string()));
    EXPECT_EQ(refused.waitExit(), 255);
}

// Pids of the program's children.
std::vector<int> childrenOf(int pid) {
    // The kernel lists here the children of one thread, separated by blanks. The main thread has
    // the process's own id, hence the pid twice. If the file cannot be opened, the result is
    // empty.
    std::ifstream list("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/children");
    std::vector<int> children;
    for (int child; list >> child;) children.push_back(child);
    return children;
}

// The scratch directory gets no book, so the first move goes straight to Quillon. Once the engine
// has moved it is killed, and Pagewick has to notice this and end with code 0.
TEST(PagewickProgram, EngineDyingMidGameEndsPagewick) {
    ProxyDirectory dir;
    Session session;
    ASSERT_TRUE(session.start({dir.pagewick, Quillon}, dir.path.string()));
    session.send(std::string("xboard\nprotover 2\nnew\n") + Clock + "e2e4\n");
    ASSERT_TRUE(session.waitForAside(OutOfBook)) << session.output;
    ASSERT_TRUE(session.waitFor("move ")) << session.output;
    std::vector<int> engines = childrenOf(session.child.pid);
    ASSERT_EQ(engines.size(), 1u);
    killProcess(engines[0]);
    EXPECT_EQ(session.waitExit(5000), 0) << session.output;
}

// A book that is missing or may not be read gives code 0, one with wrong content gives 1, the same
// numbers that openProxyBook returns. In each case Pagewick carries on and the engine plays from
// the first move.
TEST(PagewickProgram, BookThatCannotBeUsedIsReportedAndTheEnginePlays) {
    const bool root = runningAsRoot();
    const struct {
        const char* name;
        std::vector<unsigned char> bytes;  // empty: no file
        unsigned mode;
        int code;
    } cases[] = {
        {"foreign", proxyTest::bookBytes(1, {proxyTest::record("e2e4", 5)}, 12), 0644, 1},
        {"truncated", std::vector<unsigned char>{11, 1, 0}, 0644, 1},
        {"missing", {}, 0644, 0},
        {"unreadable", proxyTest::lineBook({"e2e4", "e7e5"}), 0200, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ProxyDirectory dir;
        if (!c.bytes.empty()) dir.book(c.bytes);
        setFileMode((dir.path / "Quillon.dat").string(), c.mode);
        if (root) {
            // The file goes to the user Pagewick will run as, so the owner bits decide: mode 0200
            // lets that user write the book but not read it.
            giveFileTo((dir.path / "Quillon.dat").string(), 65534, 65534);
        }
        // Root may read any file, so the unreadable book is tried as an ordinary user.
        std::string engine = (dir.path / "engine").string();
        fs::copy_file(Quillon, engine);
        std::vector<std::string> command = {dir.pagewick, engine};
        // setpriv changes user and group, drops the extra groups and then becomes the given
        // command, so the session's pid is still Pagewick's.
        if (root) command.insert(command.begin(), {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"});
        Session session;
        ASSERT_TRUE(session.start(command, dir.path.string()));
        std::string message = "Quillon: cannot open book (" + std::to_string(c.code) + ") " + dir.path.string() + "/Quillon.dat\n";
        ASSERT_TRUE(session.waitFor(message)) << session.output;
        session.send(std::string("xboard\nprotover 2\nnew\n") + Clock + "e2e4\n");
        ASSERT_TRUE(session.waitForAside(OutOfBook)) << session.output;
        ASSERT_TRUE(session.waitFor("move ")) << session.output;
        session.send("quit\n");
        EXPECT_EQ(session.waitExit(), 0);
    }
}

// An installed book belongs to root and only root may write it; everyone plays from it.
TEST(PagewickProgram, BookThatOnlyItsOwnerMayWriteIsPlayedFrom) {
    // Run as root, the test leaves the book with root and starts Pagewick as user 65534, who in
    // both modes has just the read bit for others.
    for (unsigned mode : {0444u, 0644u}) {
        SCOPED_TRACE(mode);
        ProxyDirectory dir;
        dir.book(proxyTest::lineBook({"e2e4", "e7e5"}));
        setFileMode((dir.path / "Quillon.dat").string(), mode);
        std::string engine = (dir.path / "engine").string();
        fs::copy_file(Quillon, engine);
        std::vector<std::string> command = {dir.pagewick, engine};
        if (runningAsRoot()) command.insert(command.begin(), {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"});
        Session session;
        ASSERT_TRUE(session.start(command, dir.path.string()));
        session.send(std::string("xboard\nprotover 2\nnew\n") + Clock + "go\n");
        ASSERT_TRUE(session.waitFor("Pagewick book move:\nmove e2e4\n")) << session.output;
        session.send("quit\n");
        EXPECT_EQ(session.waitExit(), 0);
        EXPECT_EQ(session.output.find("cannot open book"), std::string::npos) << session.output;
    }
}

TEST(PagewickProgram, UsageAndStartFailures) {
    ProxyDirectory dir;
    const std::string usage = "usage: Pagewick [-log] [-cf command_file] engine-path engine-commands\n";
    // An unknown option such as -x is skipped, and -? gives the usage with code 0 even when an
    // engine is named. The failures give 255. The two empty argument lists check two parts of the
    // same output.
    const struct {
        std::vector<std::string> arguments;
        std::string expected;
        int code;
    } cases[] = {
        {{"-?"}, usage, 0},
        {{"-x", "-?", Quillon}, usage, 0},
        {{"-cf"}, usage, 255},
        {{"-cf", "nothere.txt", Quillon}, "cannot open commands file: nothere.txt\n", 255},
        {{(dir.path / "no-engine").string()}, "cannot start the engine " + (dir.path / "no-engine").string(), 255},
        {{"sub/no-engine hashsize=2"}, "cannot start the engine sub/no-engine hashsize=2", 255},
        // No ./Quillon here: say what was tried and how to name an engine.
        {{}, "no engine was named, so ./Quillon was tried", 255},
        {{}, "usage: Pagewick [-log] [-cf command_file] engine-path engine-commands", 255},
    };
    for (const auto& c : cases) {
        std::vector<std::string> command = {dir.pagewick};
        command.insert(command.end(), c.arguments.begin(), c.arguments.end());
        Session session;
        ASSERT_TRUE(session.start(command, dir.path.string()));
        EXPECT_EQ(session.waitExit(), c.code) << session.output;
        EXPECT_NE(session.output.find(c.expected), std::string::npos) << session.output;
        EXPECT_EQ(session.output.rfind(banner(), 0), 0u);
    }
}

TEST(PagewickProgram, OptionsCommandFileAndLog) {
    ProxyDirectory dir;
    dir.book(proxyTest::lineBook({"e2e4", "e7e5", "g1f3", "b8c6"}));
    // The blank in the directory name checks that the path is not cut at the first blank when the
    // engine's arguments are split off.
    std::string engine = dir.wrapper(dir.path / "my engines" / "quillon.sh", Quillon);
    proxyTest::writeFile(dir.path / "cmds.txt", std::string("post\nhard\n"));
    Session session;
    // -LOG and -CF work in capitals, the repeated -log makes no second file, and -x is passed
    // over. The last argument is a command for the engine.
    ASSERT_TRUE(session.start({dir.pagewick, "-log", "-LOG", "-x", "-CF", "cmds.txt", engine + " hashsize=2 x", "easy"},
                              dir.path.string()));
    session.send("xboard\nnew\ne2e4\n");
    ASSERT_TRUE(session.waitFor("move e7e5\n")) << session.output;
    session.send("Nf3\n");
    ASSERT_TRUE(session.waitFor("move b8c6\n")) << session.output;
    session.send("new\nquit\n");
    EXPECT_EQ(session.waitExit(), 0) << session.output;
    // The command from the arguments comes first, then those of the file, each followed by an
    // empty line, then the session's own. Nf3 arrives as g1f3, and no go follows because the book
    // answers to the end.
    EXPECT_EQ(dir.received(engine), "easy\npost\n\nhard\n\nxboard\nnew\nforce\ne2e4\nforce\ne7e5\nforce\ng1f3\nforce\nb8c6\nnew\n");
    EXPECT_EQ(proxyTest::readFile(dir.path / "my engines" / "args.txt"), "hashsize=2 x\n");
    EXPECT_EQ(proxyTest::readFile(dir.path / "my engines" / "cwd.txt"), (dir.path / "my engines").string() + "\n");
    int logs = 0;
    for (const auto& entry : fs::directory_iterator(dir.path)) {
        std::string name = entry.path().filename().string();
        if (name.rfind("pagewick-", 0) != 0) continue;
        ++logs;
        EXPECT_EQ(name.size(), std::string("pagewick-2009-03-03-14-05-09.log").size());
        // One line for the one game played: the new before it and the new after it add no empty
        // game.
        EXPECT_EQ(proxyTest::readFile(entry.path()), "e2e4 e7e5 g1f3 b8c6 \r\n");
    }
    EXPECT_EQ(logs, 1);
}

TEST(PagewickProgram, WithoutEnginePathStartsQuillonInTheCurrentDirectory) {
    ProxyDirectory dir;
    std::string engine = dir.wrapper(dir.path / "Quillon", Quillon);
    Session session;
    ASSERT_TRUE(session.start({dir.pagewick}, dir.path.string()));
    session.send("xboard\nprotover 2\n");
    // The engine's feature line of protocol version 2 ends with done=1.
    ASSERT_TRUE(session.waitFor(" done=1")) << session.output;
    session.send("quit\n");
    EXPECT_EQ(session.waitExit(), 0);
    EXPECT_EQ(dir.received(engine), "xboard\nprotover 2\n");
}

}  // namespace
