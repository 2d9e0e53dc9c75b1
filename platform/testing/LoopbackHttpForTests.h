#pragma once
// Test support: an HTTP server on a loopback port, one connection at a time,
// answering each path with what the test put there (404 otherwise). An answer
// may send part of its body and then hold the connection until Release() — or,
// for a stall, until the client gives up.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace Hostrun::Testing {

class LoopbackHttp {
  public:
    struct Answer {
        std::string status = "200 OK";
        std::string body;
        // Bytes of the body sent before holding; all of it when npos.
        size_t sendFirst = std::string::npos;
        // Whether the length is announced.
        bool announce = true;
        // Extra header lines, each ending in "\r\n".
        std::string headers;
        // A held answer never sends the rest: the client must give up.
        bool stall = false;
    };
    // Answers from the request itself (path, whole request head); nullopt
    // falls back to the answers put by path.
    using Handler = std::function<std::optional<Answer>(const std::string& path, const std::string& request)>;

    LoopbackHttp() {
        listen_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof addr;
        if (::bind(listen_, reinterpret_cast<sockaddr*>(&addr), len) != 0 || ::listen(listen_, 8) != 0 ||
            ::getsockname(listen_, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
            throw std::runtime_error("loopback server");
        port_ = ntohs(addr.sin_port);
        thread_ = std::thread([this] { Serve(); });
    }
    ~LoopbackHttp() {
        stop_ = true;
        thread_.join();
        ::close(listen_);
    }
    LoopbackHttp(const LoopbackHttp&) = delete;
    LoopbackHttp& operator=(const LoopbackHttp&) = delete;

    std::string base() const { return "http://127.0.0.1:" + std::to_string(port_); }
    std::string Url(const std::string& path) const { return base() + path; }
    void Put(const std::string& path, Answer answer) {
        std::lock_guard lock(mutex_);
        answers_[path] = std::move(answer);
    }
    void SetHandler(Handler handler) {
        std::lock_guard lock(mutex_);
        handler_ = std::move(handler);
    }
    // Lets held answers send the rest of their bodies.
    void Release() { released_ = true; }
    int requests() const { return requests_; }
    // The paths asked for, in order.
    std::vector<std::string> asked() {
        std::lock_guard lock(mutex_);
        return asked_;
    }
    std::string lastRequest() {
        std::lock_guard lock(mutex_);
        return lastRequest_;
    }

  private:
    bool WaitReadable(int fd) {
        pollfd p{fd, POLLIN, 0};
        while (!stop_)
            if (::poll(&p, 1, 10) > 0) return true;
        return false;
    }
    void Send(int fd, const std::string& data) {
        for (size_t at = 0; at < data.size();) {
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
        while (request.find("\r\n\r\n") == std::string::npos) {
            if (!WaitReadable(fd)) return;
            ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
            if (n <= 0) return;
            request.append(buffer, static_cast<size_t>(n));
        }
        ++requests_;
        const size_t start = request.find(' ') + 1;
        const std::string path = request.substr(start, request.find(' ', start) - start);
        Answer answer{"404 Not Found", "none"};
        {
            std::lock_guard lock(mutex_);
            asked_.push_back(path);
            lastRequest_ = request;
            std::optional<Answer> made = handler_ ? handler_(path, request) : std::nullopt;
            if (made) {
                answer = std::move(*made);
            } else if (auto it = answers_.find(path); it != answers_.end()) {
                answer = it->second;
            }
        }
        std::string head = "HTTP/1.1 " + answer.status + "\r\n";
        if (answer.announce) head += "Content-Length: " + std::to_string(answer.body.size()) + "\r\n";
        head += answer.headers + "Connection: close\r\n\r\n";
        const size_t first = std::min(answer.sendFirst, answer.body.size());
        Send(fd, head + answer.body.substr(0, first));
        if (first == answer.body.size()) return;
        // Held: nothing more until released (unless stalling) or the client leaves.
        pollfd p{fd, POLLIN, 0};
        while ((answer.stall || !released_) && !stop_) {
            if (::poll(&p, 1, 5) > 0 && ::recv(fd, buffer, sizeof buffer, MSG_DONTWAIT) <= 0) return;
        }
        if (!stop_) Send(fd, answer.body.substr(first));
    }

    int listen_ = -1;
    int port_ = 0;
    std::thread thread_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> released_{false};
    std::atomic<int> requests_{0};
    std::mutex mutex_;
    std::map<std::string, Answer> answers_;
    Handler handler_;
    std::vector<std::string> asked_;
    std::string lastRequest_;
};

}  // namespace Hostrun::Testing
