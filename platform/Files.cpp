/*
 * Reads whole files and replaces them so that a reader finds either the old content or the new,
 * never a part. WriteAtomic fills a temporary file beside the target, flushes it to disk and only
 * then renames it over the target; an error leaves the target as it was.
 */
#include "Files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

namespace Hostrun::Files {

namespace fs = std::filesystem;

std::optional<std::string> Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream out;
    out << in.rdbuf();
    // An empty file isn't an error: it gives an empty string, not nullopt.
    if (in.bad()) return std::nullopt;
    return std::move(out).str();
}

static bool Fail(std::string* error, const std::string& what) {
    // Reads errno, so callers must come here before another call can change it.
    if (error) *error = what + ": " + std::strerror(errno);
    return false;
}

bool WriteAtomic(const std::string& path, std::string_view data, std::string* error) {
    fs::path target(path);
    std::error_code ec;
    if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
    static thread_local std::mt19937_64 rng{std::random_device{}()};
    // The same directory keeps the rename within one file system, where it is atomic.
    std::string tmp = path + ".tmp" + std::to_string(rng() % 1000000);
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return Fail(error, "cannot create " + tmp);
    const char* p = data.data();
    size_t left = data.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            int saved = errno;
            ::close(fd);
            ::unlink(tmp.c_str());
            errno = saved;
            return Fail(error, "cannot write " + tmp);
        }
        // write may take only part of the data, so the loop goes on from there.
        p += n;
        left -= static_cast<size_t>(n);
    }
    if (::fsync(fd) != 0 || ::close(fd) != 0) {
        int saved = errno;
        ::unlink(tmp.c_str());
        errno = saved;
        return Fail(error, "cannot flush " + tmp);
    }
    // Must follow the flush, or a crash could leave the new name on unfinished data.
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        int saved = errno;
        ::unlink(tmp.c_str());
        errno = saved;
        return Fail(error, "cannot replace " + path);
    }
    return true;
}

std::string MoveAside(const std::string& path) {
    // An earlier file of this name is replaced.
    std::string aside = path + ".corrupt";
    std::error_code ec;
    fs::rename(path, aside, ec);
    return ec ? std::string() : aside;
}

}  // namespace Hostrun::Files
