// The engine's greeting to the interface: the two feature lines that answer "xboard", and the
// feature line of protocol version 2 that answers "protover 2". Interfaces of version 2 send
// "xboard" and "protover 2" together and must not see the first reply (its "done=1" would end
// their wait before the real features), so the reply to "xboard" is held until the next line
// shows that no "protover 2" follows, or until a short wait finds no line at all.
#pragma once
#include <cstdint>

// How long a held reply to "xboard" waits for the next line.
constexpr uint32_t XboardReplyWaitMs = 300;

// "xboard": holds the reply.
void answerXboard();
bool xboardReplyHeld();
// Writes the held reply, if any.
void sendHeldXboardReply();
// True for a line "protover N" with N of 2 or more (the line that cancels the held reply).
bool announcesProtocol2(const char* line);
// "protover N": N >= 2 switches the engine to version 2, drops the held reply and announces
// the features; an earlier version changes nothing.
void answerProtover(int32_t version);
// The feature line, CR LF included.
const char* protocol2Features();
