// TCP connections to a remote program, IPv4.
#include "platform/tcpLink.h"

#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

int connectTcp(const char* host, int port) {
    // Checked before the narrowing to uint16_t below, which would turn 65537 into port 1.
    if (port < 0 || port > 65535) return -1;
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    // No service is given, so the port is filled in afterwards.
    if (getaddrinfo(host, nullptr, &hints, &found) != 0 || found == nullptr) return -1;
    sockaddr_in address{};
    // The list's first address is copied out because freeaddrinfo releases the memory it lies in.
    std::memcpy(&address, found->ai_addr, sizeof address);
    freeaddrinfo(found);
    address.sin_port = htons(uint16_t(port));
    // Close-on-exec keeps programs started later from inheriting the connection.
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

void closeTcpLink(int fd) {
    if (fd >= 0) close(fd);
}
