#include "platform/io/Files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>

namespace Hostrun::Files {

namespace fs = std::filesystem;

std::optional<std::string> Read(const std::string& path) {
    // POSIX reads, so that a read error (or a folder) is nothing rather than a
    // short text that looks whole.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    std::string out;
    // Room for the whole file and one more byte, so that the read that finds
    // its end needs no more; a file that grows meanwhile still reads whole.
    struct stat st {};
    size_t room = ::fstat(fd, &st) == 0 && st.st_size > 0 ? static_cast<size_t>(st.st_size) + 1 : 64 * 1024;
    size_t size = 0;
    for (;;) {
        if (size == room) room *= 2;
        out.resize(room);
        ssize_t n = ::read(fd, out.data() + size, room - size);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0) break;
        size += static_cast<size_t>(n);
    }
    out.resize(size);
    ::close(fd);
    return out;
}

static bool Fail(std::string* error, const std::string& what) {
    if (error) *error = what + ": " + std::strerror(errno);
    return false;
}

namespace {

constexpr std::string_view kTemporaryMark = ".tmp";
constexpr size_t kTemporaryDigits = 6;  // the names WriteAtomic makes: 0 .. 999999

// `entry` is `name` + ".tmp" + one to six digits.
bool IsTemporaryOf(std::string_view entry, std::string_view name) {
    if (!entry.starts_with(name)) return false;
    entry.remove_prefix(name.size());
    if (!entry.starts_with(kTemporaryMark)) return false;
    entry.remove_prefix(kTemporaryMark.size());
    if (entry.empty() || entry.size() > kTemporaryDigits) return false;
    for (char c : entry)
        if (c < '0' || c > '9') return false;
    return true;
}

bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// Creates a temporary of its own beside `path`, locked against the cleaner.
int CreateTemporary(const std::string& path, std::string& tmp) {
    static thread_local std::mt19937_64 rng{std::random_device{}()};
    // A name of its own: another writer (a thread, a forked process with the
    // same generator state) never shares the temporary file.
    for (int attempt = 0; attempt < 100; ++attempt) {
        tmp = path + std::string(kTemporaryMark) + std::to_string(rng() % 1000000);
        int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0) {
            if (errno != EEXIST) return -1;
            continue;
        }
        // Held until the file is closed after its rename; a cleaner that got
        // in between creating and locking has removed it: take another name.
        struct stat held, named;
        if (::flock(fd, LOCK_EX) == 0 && ::fstat(fd, &held) == 0 && ::lstat(tmp.c_str(), &named) == 0 &&
            SameFile(held, named))
            return fd;
        ::close(fd);
    }
    errno = EEXIST;
    return -1;
}

// Renames without replacing anything at `to`; false with errno set.
bool RenameNoReplace(const std::string& from, const std::string& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL && errno != ENOSYS) return false;
    // A file system without the flag: a link fails on a taken name as well.
    if (::link(from.c_str(), to.c_str()) != 0) return false;
    if (::unlink(from.c_str()) != 0) {
        const int saved = errno;
        ::unlink(to.c_str());
        errno = saved;
        return false;
    }
    return true;
}

}  // namespace

int RemoveStaleTemporaries(const std::string& path) {
    const fs::path target(path);
    const std::string name = target.filename().string();
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    if (name.empty()) return 0;
    int removed = 0;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string entry = it->path().filename().string();
        if (!IsTemporaryOf(entry, name)) continue;
        const std::string candidate = (folder / entry).string();
        int fd = ::open(candidate.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        // A writer at work holds the lock; one that died has let it go.
        struct stat held, named;
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &held) == 0 && S_ISREG(held.st_mode) &&
            ::lstat(candidate.c_str(), &named) == 0 && SameFile(held, named) && ::unlink(candidate.c_str()) == 0)
            ++removed;
        ::close(fd);
    }
    return removed;
}

bool WriteAtomic(const std::string& path, std::string_view data, std::string* error) {
    fs::path target(path);
    std::error_code ec;
    if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
    RemoveStaleTemporaries(path);
    std::string tmp;
    int fd = CreateTemporary(path, tmp);
    if (fd < 0) return Fail(error, "cannot create " + tmp);
    auto abandon = [&](const std::string& what) {
        int saved = errno;
        if (fd >= 0) ::close(fd);
        ::unlink(tmp.c_str());
        errno = saved;
        return Fail(error, what);
    };
    const char* p = data.data();
    size_t left = data.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return abandon("cannot write " + tmp);
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    if (::fsync(fd) != 0) return abandon("cannot flush " + tmp);
    // Renamed while still locked: closed first, the temporary would look
    // stale to another writer's clean-up, which would remove it before this
    // rename. Once flushed and renamed the data is in place, whatever the
    // close then says.
    if (::rename(tmp.c_str(), path.c_str()) != 0) return abandon("cannot replace " + path);
    ::close(fd);
    // The rename itself lasts only once the folder is on disk too.
    std::string folder = target.has_parent_path() ? target.parent_path().string() : ".";
    int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return true;
}

#pragma GCC diagnostic push
// GCC 12 takes "x" + std::string for an overlapping copy: a false -Wrestrict
// of its own string code at -O2.
#pragma GCC diagnostic ignored "-Wrestrict"
std::string MoveAside(const std::string& path) {
    for (int i = 0; i < kAsideNames; ++i) {
        std::string aside = path + ".corrupt";
        if (i > 0) aside += "." + std::to_string(i);
        if (RenameNoReplace(path, aside)) return aside;
        if (errno != EEXIST && errno != ENOTEMPTY) return {};
    }
    return {};
}
#pragma GCC diagnostic pop

}  // namespace Hostrun::Files
