/*
 * Runs a real nginx process for as long as one object lives. The constructor makes a temporary
 * prefix folder; each attempt to start then picks a port, writes a configuration, spawns the
 * server and polls until the port accepts a connection. The process id doubles as the state: above
 * zero there is a child to stop and reap, at zero there is none. Requests() reads back the access
 * log which the server writes under the prefix.
 */
#pragma once
// Test support: nginx (Debian's, installed by tools/deps.sh) serving a folder
// on a free loopback port, started by the test with a configuration of its
// own in a temporary folder and stopped with it. Range requests are honoured
// under "/" and ignored (the whole file, 200) under "/norange/". Requests()
// gives one line per request: the path, the status and the Range header.
// Not for the program itself.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace Hostrun::Testing {

class Nginx {
  public:
    // nginx resolves a relative root against its prefix folder, not the test's working directory,
    // so `root` should be absolute.
    explicit Nginx(std::string root) : root_(std::move(root)) {
        std::string tmpl = (std::filesystem::temp_directory_path() / "nginx-XXXXXX").string();
        if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
        prefix_ = tmpl;
        // The configuration sends all five kinds of temporary file here, so nginx needs no write
        // access to its built-in locations.
        std::filesystem::create_directories(prefix_ + "/tmp");
        // A free port can be taken by someone else before nginx binds it: try again.
        for (int attempt = 0; attempt < 5 && pid_ <= 0; ++attempt) TryStart();
        if (pid_ <= 0) {
            std::filesystem::remove_all(prefix_);
            throw std::runtime_error("nginx did not start: " + Slurp(prefix_ + "/error.log"));
        }
    }
    ~Nginx() {
        // The server has its logs open in the prefix folder, so it is stopped and reaped before
        // the folder is removed.
        Stop();
        std::error_code ec;
        std::filesystem::remove_all(prefix_, ec);
    }
    Nginx(const Nginx&) = delete;
    Nginx& operator=(const Nginx&) = delete;

    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
    // "<path> <status> <Range header or ->", in the order served.
    std::vector<std::string> Requests() const {
        std::istringstream in(Slurp(prefix_ + "/access.log"));
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }

  private:
    static std::string Slurp(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        // A file that cannot be opened gives an empty string, so Requests() has no lines before
        // the log exists.
        return {std::istreambuf_iterator<char>(in), {}};
    }
    static int FreePort() {
        int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof addr;
        int port = 0;
        // Binding with port 0 lets the kernel choose a free port, and getsockname tells which. The
        // socket is closed again so that nginx can bind that port.
        if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), len) == 0 &&
            ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) == 0)
            port = ntohs(addr.sin_port);
        ::close(fd);
        if (port == 0) throw std::runtime_error("no free port");
        return port;
    }
    bool Accepts() const {
        int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_port = htons(static_cast<uint16_t>(port_));
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
        ::close(fd);
        return ok;
    }
    static std::string Binary() {
        for (const char* path : {"/usr/sbin/nginx", "/usr/bin/nginx"})
            if (::access(path, X_OK) == 0) return path;
        throw std::runtime_error("nginx is not installed (tools/deps.sh installs it)");
    }
    void TryStart() {
        port_ = FreePort();
        const std::string conf = prefix_ + "/nginx.conf";
        {
            // The inner scope closes the stream, so the whole configuration is on disk before
            // nginx is spawned.
            std::ofstream out(conf);
            // Without daemon and master process the spawned process is itself the server, so its
            // id is the right one for SIGTERM and waitpid.
            out << "daemon off;\nmaster_process off;\nworker_processes 1;\n"
                << "pid " << prefix_ << "/nginx.pid;\nerror_log " << prefix_ << "/error.log;\n"
                << "events { worker_connections 64; }\nhttp {\n"
                << "  log_format ranges '$uri $status $http_range';\n"
                << "  access_log " << prefix_ << "/access.log ranges;\n";
            for (const char* kind : {"client_body", "proxy", "fastcgi", "uwsgi", "scgi"})
                out << "  " << kind << "_temp_path " << prefix_ << "/tmp;\n";
            // With alias, /norange/a.bin is served from a.bin in the root; a plain root would look
            // for norange/a.bin there.
            out << "  server {\n    listen 127.0.0.1:" << port_ << ";\n    root " << root_ << ";\n"
                << "    location /norange/ { alias " << root_ << "/; max_ranges 0; }\n  }\n}\n";
        }
        const std::string binary = Binary();
        const std::string errorLog = prefix_ + "/error.log";
        std::vector<std::string> args = {binary, "-p", prefix_, "-c", conf, "-e", errorLog};
        // The pointers lead into the strings of `args`, which must stay unchanged until the spawn;
        // the list has to end with a null pointer.
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        pid_t pid = 0;
        // On failure pid_ is still zero, which makes the constructor try again.
        if (posix_spawn(&pid, binary.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return;
        pid_ = pid;
        // The limit is per attempt, and the steady clock keeps it independent of changes to the
        // system time.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < deadline) {
            int status = 0;
            if (::waitpid(pid_, &status, WNOHANG) == pid_) {  // it gave up (the port was taken)
                // The child is already reaped and its id may be reused, so it is forgotten here to
                // keep Stop() from signalling another process.
                pid_ = 0;
                return;
            }
            if (Accepts()) return;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        // Still running but not accepting after ten seconds: Stop() sets pid_ to zero, so the next
        // attempt starts with a new port.
        Stop();
    }
    void Stop() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGTERM);
        // Blocks until the child has exited, which also leaves no zombie behind.
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = 0;
    }

    std::string root_;
    std::string prefix_;
    int port_ = 0;
    pid_t pid_ = 0;
};

}  // namespace Hostrun::Testing
