/*
 * Runs a small HTTP server on its own thread, so a client under test talks to a real socket. The
 * constructor binds and listens before it starts the thread; the test then adds answers with Put
 * and asks for them through Url. Serve accepts a connection and Respond handles it to the end
 * before the next accept, so a held answer also keeps later clients waiting. The answer map is
 * shared under a mutex, while the stop, release and count values are atomics.
 */
#pragma once
// Test support: an HTTP server on a loopback port, one connection at a time,
// answering each path with what the test put there. An answer may send part
// of its body and then hold the connection until released (a stall).
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>

namespace Ostra::Testing {

class LoopbackHttp {
  public:
    struct Answer {
        std::string status = "200 OK";
        std::string body;
        // Bytes of the body sent before holding; all of it when npos.
        size_t sendFirst = std::string::npos;
        // Whether the length is announced.
        bool announce = true;
    };

    LoopbackHttp() {
        listen_ = ::socket(AF_INET, SOCK_STREAM, 0);
        // The port stays zero from the value initialisation, so the system picks a free one and
        // getsockname reads it back below.
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof addr;
        if (::bind(listen_, reinterpret_cast<sockaddr*>(&addr), len) != 0 ||
            ::listen(listen_, 8) != 0 ||
            ::getsockname(listen_, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
            throw std::runtime_error("loopback server");
        port_ = ntohs(addr.sin_port);
        // Started last: Serve needs the listening socket, and a failed bind throws before there is
        // a thread to join.
        thread_ = std::thread([this] { Serve(); });
    }
    ~LoopbackHttp() {
        // The flag must be set before the join, since it is what ends the waiting loops, and the
        // socket is closed only once the thread no longer polls it.
        stop_ = true;
        thread_.join();
        ::close(listen_);
    }
    LoopbackHttp(const LoopbackHttp&) = delete;
    LoopbackHttp& operator=(const LoopbackHttp&) = delete;

    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    void Put(const std::string& path, Answer answer) {
        std::lock_guard lock(mutex_);
        answers_[path] = std::move(answer);
    }
    // Lets held answers send the rest of their bodies.
    void Release() { released_ = true; }
    int requests() const { return requests_; }

  private:
    bool WaitReadable(int fd) {
        // Polls in 10 ms rounds rather than blocking, so that a set stop_ is noticed while no data
        // arrives.
        pollfd p{fd, POLLIN, 0};
        while (!stop_)
            if (::poll(&p, 1, 10) > 0) return true;
        return false;
    }
    void Send(int fd, const std::string& data) {
        for (size_t at = 0; at < data.size();) {
            // send may take only part of the data, hence the loop. MSG_NOSIGNAL makes a departed
            // client an error return here instead of a SIGPIPE that would end the process.
            ssize_t n = ::send(fd, data.data() + at, data.size() - at, MSG_NOSIGNAL);
            if (n <= 0) return;
            at += static_cast<size_t>(n);
        }
    }
    void Serve() {
        while (!stop_) {
            if (!WaitReadable(listen_)) break;
            int fd = ::accept(listen_, nullptr, nullptr);
            if (fd < 0) continue;
            Respond(fd);
            ::close(fd);
        }
    }
    void Respond(int fd) {
        std::string request;
        char buffer[4096];
        // A request can arrive in several pieces; the blank line marks the end of its headers.
        while (request.find("\r\n\r\n") == std::string::npos) {
            if (!WaitReadable(fd)) return;
            ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
            if (n <= 0) return;
            request.append(buffer, static_cast<size_t>(n));
        }
        ++requests_;
        // Skips four characters, the length of "GET ", and takes what precedes the next space:
        // "GET /a HTTP/1.1" has that space at 6, so 6 - 4 = 2 characters give "/a".
        const std::string path = request.substr(4, request.find(' ', 4) - 4);
        Answer answer;
        {
            // The answer is copied out under the lock, so Put isn't blocked during a stall and
            // can't change an answer already being sent.
            std::lock_guard lock(mutex_);
            auto it = answers_.find(path);
            if (it == answers_.end())
                answer = {"404 Not Found", "none"};
            else
                answer = it->second;
        }
        std::string head = "HTTP/1.1 " + answer.status + "\r\n";
        if (answer.announce)
            head += "Content-Length: " + std::to_string(answer.body.size()) + "\r\n";
        head += "Connection: close\r\n\r\n";
        // With npos the minimum is the body size and nothing is held; with sendFirst 3 and a body
        // of 10, three bytes go now and seven after the hold.
        size_t first = std::min(answer.sendFirst, answer.body.size());
        Send(fd, head + answer.body.substr(0, first));
        if (first == answer.body.size()) return;
        // Held: nothing more until released or the client leaves.
        pollfd p{fd, POLLIN, 0};
        // Readable with zero bytes received means the client closed its side. Other bytes it sends
        // are read and dropped.
        while (!released_ && !stop_) {
            if (::poll(&p, 1, 5) > 0 && ::recv(fd, buffer, sizeof buffer, MSG_DONTWAIT) == 0)
                return;
        }
        Send(fd, answer.body.substr(first));
    }

    int listen_ = -1;
    int port_ = 0;
    std::thread thread_;
    std::atomic<bool> stop_{false};
    // Stays set after Release, so later answers with a sendFirst go out without a hold.
    std::atomic<bool> released_{false};
    std::atomic<int> requests_{0};
    std::mutex mutex_;
    std::map<std::string, Answer> answers_;
};

}  // namespace Ostra::Testing
