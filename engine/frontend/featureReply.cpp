// The replies to "xboard" and "protover".
#include "engine/frontend/featureReply.h"

#include <cstring>

#include "engine/buildConfig.h"
#include "engine/frontend/gameRecord.h"
#include "engine/frontend/output.h"
#include "engine/frontend/textScan.h"

namespace {

bool replyHeld = false;

constexpr const char* styleName() {
    switch (EvalStyle) {
        case Style::Active: return "Active";
        case Style::Passive: return "Passive";
        case Style::Inert: return "Inert";
    }
    return "";
}

}  // namespace

void answerXboard() { replyHeld = true; }

bool xboardReplyHeld() { return replyHeld; }

void sendHeldXboardReply() {
    if (!replyHeld) return;
    // Cleared before writing, so one "xboard" gets one reply however often this is called.
    replyHeld = false;
    writeText("feature setboard=1\nfeature done=1\r\n");
}

// Changes no state; the caller decides what happens to the held reply. `line` needs at least nine
// readable bytes, since the byte after the word is fetched before the word is compared. A bare
// "protover" fails on the zero there.
bool announcesProtocol2(const char* line) {
    constexpr size_t Length = 8;  // "protover"
    char next = line[Length];
    if (std::strncmp(line, "protover", Length) != 0 || next == 0 || (next != '=' && !isBlankByte(next))) {
        return false;
    }
    const char* argument = line + Length;
    while (*argument != 0 && isBlankByte(*argument)) ++argument;
    return readNumber(argument) >= 2;
}

void answerProtover(int32_t version) {
    // Returns before the held reply is dropped, so after "protover 1" it can still be sent.
    if (version < 2) return;
    replyHeld = false;
    gameRecord.protocolVersion = version;
    writeText(protocol2Features());
}

const char* protocol2Features() {
    static char line[256];
    // An empty first byte means the text is not built yet; later calls return the same buffer
    // unchanged.
    if (line[0] == 0) {
        formatText(line, int(sizeof line),
                   "feature ping=1 setboard=1 analyze=1 myname=\"Quillon 5.4a %s %s\" colors=0 "
                   "sigint=0 sigterm=0 reuse=1 nps=1 memory=1%s done=1\r\n",
                   styleName(), MultiThreaded ? "MP" : "SP", MultiThreaded ? " smp=1" : "");
    }
    return line;
}
