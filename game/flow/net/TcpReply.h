#pragma once
// A blocking TCP client for servers that speak first and close: it connects,
// reads until the server closes the connection or the size bound is reached
// and answers what came, so a reply's start is read whatever follows it.
// Every step is bounded: the host lookup and the connection share the connect
// time-out, and the reply must arrive within the read time-out. What a caller
// must know: it blocks the calling thread for up to connect plus read
// time-out.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

namespace Tambro::Game {

// A lookup, connection or read that failed or took too long.
class TcpReplyError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct TcpReplyRequest {
    std::string host;
    uint16_t port = 0;
    int connectTimeoutMs = 2000;
    int readTimeoutMs = 2000;
    size_t maxReplyBytes = 512;
};

// The bytes the server sent before it closed the connection, at most
// maxReplyBytes of them; throws TcpReplyError on any failure. The socket is
// closed on every path.
std::string ReadTcpReply(const TcpReplyRequest& request);

}  // namespace Tambro::Game
