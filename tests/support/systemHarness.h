// The tests' direct system calls beside the process harness: file modes, FIFOs and owners, the
// effective user, processes by id, and raw pipes and descriptors.
#pragma once
#include <string>

// Files by name. Each answers whether the call succeeded.
bool setFileMode(const std::string& path, unsigned mode);
bool makeFifo(const std::string& path, unsigned mode);
bool giveFileTo(const std::string& path, int user, int group);
// Whether the test runs as root (who may read and write any file).
bool runningAsRoot();

// Processes by id.
int ownProcessId();
bool processExists(int pid);  // also false once it has ended and been collected
void killProcess(int pid);       // SIGKILL, not waited for
void terminateProcess(int pid);  // SIGTERM, not waited for
// Waits for the child's end and collects it.
void waitForProcess(int pid);
// Collects the child if it has ended: answers its exit code, or 1000 + the signal that ended
// it; -1 while it still runs.
int exitIfEnded(int pid);

// A pipe's two ends, -1 when closed.
struct RawPipe {
    int reader = -1;
    int writer = -1;
};
bool openPipe(RawPipe& pipe);
void closeDescriptor(int fd);
// One write of the text; answers what write answered (bytes written, or -1).
long writeOnce(int fd, const std::string& text);
// Reads byte by byte until the end of input.
std::string readToEnd(int fd);
// Appends what is there within timeoutMs to output: answers 1 when bytes came, 0 when none came
// in time, -1 at the end of input or on a failed read.
int readAvailable(int fd, int timeoutMs, std::string* output);
