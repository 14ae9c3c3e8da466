// TCP connections to a remote program, IPv4.
#pragma once

// Connects to host (a dotted IPv4 address or a name, looked up for its first IPv4 address) on
// port; answers the connected socket, or -1.
int connectTcp(const char* host, int port);

// Closes a socket from connectTcp (nothing for -1).
void closeTcpLink(int fd);
