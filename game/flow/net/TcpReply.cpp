/*
 * Fetches one short reply over TCP in three steps: resolve the host, connect to one of its
 * addresses, read until close or the size bound. Blocking calls are avoided by running name
 * lookups on a detached thread and by using a non-blocking socket with poll. Lookup and connect
 * work against one absolute deadline, and a second deadline starts once the connection stands.
 * Failures leave as TcpReplyError with host and port in the text, while destructors release the
 * socket and the address list.
 */
#include "game/flow/net/TcpReply.h"

#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>

namespace Tambro::Game {

namespace {

using Clock = std::chrono::steady_clock;

std::string Where(const TcpReplyRequest& r) { return r.host + ":" + std::to_string(r.port); }

[[noreturn]] void Fail(const TcpReplyRequest& r, const std::string& what) {
    throw TcpReplyError(what + " (" + Where(r) + ")");
}

[[noreturn]] void FailErrno(const TcpReplyRequest& r, const std::string& what, int error) {
    Fail(r, what + ": " + std::strerror(error));
}

// Rounded up, so that a wait does not end before the deadline.
int MillisecondsLeft(Clock::time_point deadline) {
    // With 0.2 ms left this gives 1, where plain truncation would give 0 and make poll spin or
    // report a time-out too early. A deadline already passed gives 0, which makes poll return at
    // once.
    auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

// Owns the result of getaddrinfo. Copying is deleted because two owners would free the same list
// twice.
struct AddressList {
    addrinfo* list = nullptr;
    AddressList() = default;
    AddressList(const AddressList&) = delete;
    AddressList& operator=(const AddressList&) = delete;
    ~AddressList() {
        if (list) freeaddrinfo(list);
    }
};

// A lookup on a thread of its own, since getaddrinfo has no time-out: when
// the caller gives up, the thread finishes alone and frees what it found.
struct Lookup {
    // Guards the fields below once the lookup thread runs. The waiting caller and the thread share
    // this object through shared_ptr, so whichever lets go last destroys it.
    std::mutex mutex;
    std::condition_variable done;
    bool finished = false;
    int result = 0;
    AddressList found;
};

addrinfo Hints(int flags) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = flags;
    return hints;
}

// Numeric addresses need no lookup and take no thread.
std::shared_ptr<Lookup> Resolve(const TcpReplyRequest& r, Clock::time_point deadline) {
    auto lookup = std::make_shared<Lookup>();
    const std::string service = std::to_string(r.port);
    const addrinfo numeric = Hints(AI_NUMERICHOST | AI_NUMERICSERV);
    if (getaddrinfo(r.host.c_str(), service.c_str(), &numeric, &lookup->found.list) == 0) return lookup;
    // After a failed call the pointer is not relied on; null keeps the destructor from freeing it.
    lookup->found.list = nullptr;

    // Host and service are captured by value because the caller may time out and destroy its
    // request while the thread is still running.
    std::thread([lookup, host = r.host, service] {
        const addrinfo hints = Hints(AI_NUMERICSERV);
        addrinfo* list = nullptr;
        // The slow call runs into a local pointer before the mutex is taken. If it held the mutex,
        // the caller could not reacquire it after its time-out and would block past the deadline.
        const int result = getaddrinfo(host.c_str(), service.c_str(), &hints, &list);
        std::lock_guard lock(lookup->mutex);
        lookup->result = result;
        lookup->found.list = result == 0 ? list : nullptr;
        lookup->finished = true;
        lookup->done.notify_all();
    }).detach();

    std::unique_lock lock(lookup->mutex);
    // The predicate covers a lookup that finished before the wait began as well as spurious
    // wake-ups.
    if (!lookup->done.wait_until(lock, deadline, [&] { return lookup->finished; }))
        Fail(r, "host lookup timed out");
    if (lookup->result != 0) Fail(r, std::string("host lookup failed: ") + gai_strerror(lookup->result));
    return lookup;
}

class Socket {
public:
    explicit Socket(int fd) : fd_(fd) {}
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;
    // The moved-from object gets -1, which the destructor skips, so the descriptor is closed once.
    Socket(Socket&& o) noexcept : fd_(o.fd_) { o.fd_ = -1; }
    ~Socket() {
        if (fd_ >= 0) ::close(fd_);
    }
    int fd() const { return fd_; }

private:
    int fd_;
};

// Waits for `events` until the deadline; 0 on time-out, else the events seen.
short WaitFor(int fd, short events, Clock::time_point deadline) {
    for (;;) {
        pollfd p{fd, events, 0};
        // The remaining time is computed anew on each pass, so a signal that interrupts poll does
        // not restart the full wait.
        const int n = ::poll(&p, 1, MillisecondsLeft(deadline));
        if (n > 0) return p.revents;
        if (n == 0) return 0;
        // Another poll error is passed on as an event, so the caller goes on to its socket call
        // and takes the error from there.
        if (errno != EINTR) return POLLERR;
    }
}

// Tries each address in turn within the one deadline.
Socket Connect(const TcpReplyRequest& r, const addrinfo* list, Clock::time_point deadline) {
    // The value reported if the list holds no address; otherwise the last failed attempt
    // overwrites it.
    int lastError = ECONNREFUSED;
    for (const addrinfo* a = list; a; a = a->ai_next) {
        Socket s(::socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol));
        if (s.fd() < 0) {
            lastError = errno;
            continue;
        }
        if (::connect(s.fd(), a->ai_addr, a->ai_addrlen) == 0) return s;
        if (errno != EINPROGRESS) {
            lastError = errno;
            continue;
        }
        // A time-out ends the whole connect instead of moving to the next address, since the
        // shared deadline has then passed.
        if (WaitFor(s.fd(), POLLOUT, deadline) == 0) Fail(r, "connect timed out");
        // POLLOUT tells that the connect has ended, not that it worked; SO_ERROR holds the
        // outcome.
        int error = 0;
        socklen_t len = sizeof error;
        if (::getsockopt(s.fd(), SOL_SOCKET, SO_ERROR, &error, &len) != 0) error = errno;
        if (error == 0) return s;
        lastError = error;
    }
    FailErrno(r, "connect failed", lastError);
}

std::string ReadToClose(const TcpReplyRequest& r, const Socket& s, Clock::time_point deadline) {
    std::string reply;
    char buffer[512];
    while (reply.size() < r.maxReplyBytes) {
        // The deadline is the same on all passes, so a server that sends its bytes slowly does not
        // gain time. On a time-out the bytes read so far are dropped with the exception.
        if (WaitFor(s.fd(), POLLIN, deadline) == 0) Fail(r, "read timed out");
        // Keeps the reply within its bound: with a limit of 512 and 500 bytes read, at most 12
        // more are taken.
        const size_t room = std::min(sizeof buffer, r.maxReplyBytes - reply.size());
        const ssize_t n = ::recv(s.fd(), buffer, room, 0);
        if (n == 0) return reply;
        if (n < 0) {
            // Readiness can turn out to be false on a non-blocking socket, so these cases go back
            // to waiting under the same deadline.
            if (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK) continue;
            FailErrno(r, "read failed", errno);
        }
        reply.append(buffer, static_cast<size_t>(n));
    }
    return reply;
}

}  // namespace

std::string ReadTcpReply(const TcpReplyRequest& request) {
    const auto connectBy = Clock::now() + std::chrono::milliseconds(request.connectTimeoutMs);
    const std::shared_ptr<Lookup> lookup = Resolve(request, connectBy);
    const Socket s = Connect(request, lookup->found.list, connectBy);
    // Taken after the connection stands, so a slow connect does not use up read time.
    const auto readBy = Clock::now() + std::chrono::milliseconds(request.readTimeoutMs);
    return ReadToClose(request, s, readBy);
}

}  // namespace Tambro::Game
