#pragma once
// Test support: servers for the network-time client, all on loopback.
// - LoopbackReplyServer answers every connection with a fixed text and
//   closes it, or holds it open without a word until the server ends.
// - FullBacklogListener listens but never accepts, its one backlog place
//   taken, so that connecting to it hangs until the client gives up.
// - Inetd is Debian's openbsd-inetd (installed by tools/deps.sh) with its
//   internal daytime service, started with a configuration of its own and
//   stopped with the object. The internal service can only take its official
//   port (13), so it listens on a free address of 127.0.0.0/8 instead of a
//   free port; binding that port needs root (or the right to bind low
//   ports): Inetd::NotPermitted says so and tests skip. While it runs, inetd
//   writes /run/inetd.pid and removes it at exit; no option moves it.
// Not for the program itself.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace Tambro::Game::Testing {

namespace detail {

// A TCP socket bound to addr:port (0: a free port), or -1 with errno set.
inline int BindTcp(const std::string& addr, uint16_t port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    ::inet_pton(AF_INET, addr.c_str(), &a.sin_addr);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        const int error = errno;
        ::close(fd);
        errno = error;
        return -1;
    }
    return fd;
}

inline uint16_t PortOf(int fd) {
    sockaddr_in a{};
    socklen_t len = sizeof a;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    return ntohs(a.sin_port);
}

inline bool Accepts(const std::string& addr, uint16_t port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    ::inet_pton(AF_INET, addr.c_str(), &a.sin_addr);
    const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    ::close(fd);
    return ok;
}

}  // namespace detail

class LoopbackReplyServer {
public:
    enum class Mode { Answer, Silent };

    explicit LoopbackReplyServer(std::string reply, Mode mode = Mode::Answer)
        : reply_(std::move(reply)), mode_(mode) {
        listen_ = detail::BindTcp("127.0.0.1", 0);
        if (listen_ < 0 || ::listen(listen_, 8) != 0) throw std::runtime_error("loopback server");
        port_ = detail::PortOf(listen_);
        thread_ = std::thread([this] { Serve(); });
    }
    ~LoopbackReplyServer() {
        stop_ = true;
        thread_.join();
        for (int fd : held_) ::close(fd);
        ::close(listen_);
    }
    LoopbackReplyServer(const LoopbackReplyServer&) = delete;
    LoopbackReplyServer& operator=(const LoopbackReplyServer&) = delete;

    uint16_t port() const { return port_; }
    int connections() const { return connections_; }

private:
    void Serve() {
        while (!stop_) {
            pollfd p{listen_, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0) continue;
            const int fd = ::accept4(listen_, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd < 0) continue;
            ++connections_;
            if (mode_ == Mode::Silent) {
                held_.push_back(fd);
                continue;
            }
            for (size_t sent = 0; sent < reply_.size();) {
                const ssize_t n = ::send(fd, reply_.data() + sent, reply_.size() - sent, MSG_NOSIGNAL);
                if (n <= 0) break;
                sent += static_cast<size_t>(n);
            }
            ::close(fd);
        }
    }

    std::string reply_;
    Mode mode_;
    int listen_ = -1;
    uint16_t port_ = 0;
    std::vector<int> held_;  // the server thread's until it is joined
    std::atomic<int> connections_{0};
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

class FullBacklogListener {
public:
    FullBacklogListener() {
        listen_ = detail::BindTcp("127.0.0.1", 0);
        if (listen_ < 0 || ::listen(listen_, 0) != 0) throw std::runtime_error("loopback listener");
        port_ = detail::PortOf(listen_);
        // The one place in the queue; later connections wait for a reply
        // to their first packet that never comes.
        filler_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(port_);
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::connect(filler_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0)
            throw std::runtime_error("loopback listener");
    }
    ~FullBacklogListener() {
        ::close(filler_);
        ::close(listen_);
    }
    FullBacklogListener(const FullBacklogListener&) = delete;
    FullBacklogListener& operator=(const FullBacklogListener&) = delete;

    uint16_t port() const { return port_; }

private:
    int listen_ = -1;
    int filler_ = -1;
    uint16_t port_ = 0;
};

class Inetd {
public:
    static constexpr uint16_t kDaytimePort = 13;

    class NotPermitted : public std::runtime_error {
    public:
        using std::runtime_error::runtime_error;
    };

    Inetd() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "inetd-XXXXXX").string();
        if (!::mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
        dir_ = tmpl;
        // A free address can be taken by someone else before inetd binds it: try again.
        for (int attempt = 0; attempt < 5 && pid_ <= 0; ++attempt) TryStart();
        if (pid_ <= 0) {
            std::filesystem::remove_all(dir_);
            throw std::runtime_error("inetd did not start");
        }
    }
    ~Inetd() {
        Stop();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    Inetd(const Inetd&) = delete;
    Inetd& operator=(const Inetd&) = delete;

    const std::string& address() const { return address_; }

private:
    static std::string Binary() {
        if (::access("/usr/sbin/inetd", X_OK) == 0) return "/usr/sbin/inetd";
        throw std::runtime_error("inetd is not installed (tools/deps.sh installs openbsd-inetd)");
    }
    // An address of 127.0.0.0/8 whose daytime port is free.
    static std::string FreeAddress() {
        std::random_device seed;
        std::uniform_int_distribution<int> byte(1, 254);
        for (int tries = 0; tries < 20; ++tries) {
            const std::string addr =
                "127." + std::to_string(byte(seed)) + "." + std::to_string(byte(seed)) + "." + std::to_string(byte(seed));
            const int fd = detail::BindTcp(addr, kDaytimePort);
            if (fd >= 0) {
                ::close(fd);
                return addr;
            }
            if (errno == EACCES || errno == EPERM)
                throw NotPermitted("binding port 13 needs root or the right to bind low ports");
        }
        throw std::runtime_error("no free loopback address for port 13");
    }
    void TryStart() {
        address_ = FreeAddress();
        const std::string conf = dir_ + "/inetd.conf";
        std::ofstream(conf) << address_ << ":daytime stream tcp nowait root internal\n";
        const std::string binary = Binary();
        std::vector<std::string> args = {binary, "-i", conf};
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        pid_t pid = 0;
        if (::posix_spawn(&pid, binary.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return;
        pid_ = pid;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (std::chrono::steady_clock::now() < deadline) {
            int status = 0;
            if (::waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = 0;
                return;
            }
            if (detail::Accepts(address_, kDaytimePort)) return;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        Stop();  // it runs but did not get the address
    }
    void Stop() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGTERM);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = 0;
    }

    std::string dir_;
    std::string address_;
    pid_t pid_ = 0;
};

}  // namespace Tambro::Game::Testing
