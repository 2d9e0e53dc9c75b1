/*
 * Takes the calling thread's return addresses and turns them into names and source positions.
 * CaptureStack finds the loaded module of each address through FindModule, groups the addresses by
 * module and runs addr2line once per module, then puts the answers back by frame index. A failure
 * at any stage leaves fields empty but keeps the frame, so the depth and order of the stack
 * survive.
 */
#include "StackTrace.h"

#include <execinfo.h>
#include <link.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>

namespace Hostrun {

namespace {

// The running program's file; "/proc/self/exe" itself would name addr2line.
std::string ProgramPath() {
    char buf[4096];
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    // readlink adds no terminating zero, so the string is built from the returned length.
    return n > 0 ? std::string(buf, static_cast<size_t>(n)) : std::string();
}

struct Located {
    std::string module;
    uintptr_t offset = 0;
};

struct Search {
    uintptr_t address;
    Located* out;
    bool found;
};

int FindModule(dl_phdr_info* info, size_t, void* data) {
    auto* s = static_cast<Search*>(data);
    for (int i = 0; i < info->dlpi_phnum; ++i) {
        const auto& ph = info->dlpi_phdr[i];
        if (ph.p_type != PT_LOAD) continue;
        uintptr_t begin = info->dlpi_addr + ph.p_vaddr;
        if (s->address >= begin && s->address < begin + ph.p_memsz) {
            const char* name = info->dlpi_name;
            // The loader reports the main program with an empty name.
            s->out->module = (name && *name) ? name : ProgramPath();
            // Modules are loaded at varying addresses, so addr2line needs the offset from the load
            // base.
            s->out->offset = s->address - info->dlpi_addr;
            s->found = true;
            // A value other than zero ends dl_iterate_phdr's walk.
            return 1;
        }
    }
    return 0;
}

// Runs addr2line once for the offsets of one module; two lines per offset.
std::vector<std::string> Addr2Line(const std::string& module, const std::vector<uintptr_t>& offsets) {
    std::vector<std::string> args = {"addr2line", "-C", "-f", "-e", module};
    for (uintptr_t o : offsets) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "0x%zx", static_cast<size_t>(o));
        args.emplace_back(buf);
    }
    // Built before the fork, so the child allocates nothing before exec. The pointers refer into
    // args, which must not change from here on.
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    int fds[2];
    if (pipe(fds) != 0) return {};
    pid_t pid = fork();
    if (pid < 0) {
        close(fds[0]);
        close(fds[1]);
        return {};
    }
    if (pid == 0) {
        dup2(fds[1], STDOUT_FILENO);
        close(fds[0]);
        close(fds[1]);
        execvp("addr2line", argv.data());
        // Reached only if addr2line can't be started; the parent then reads no output and returns
        // no lines.
        _exit(127);
    }
    // The parent's write end has to be closed, or the read loop would never see the end of the
    // output.
    close(fds[1]);
    std::string text;
    char buf[4096];
    ssize_t n;
    while ((n = read(fds[0], buf, sizeof buf)) > 0) text.append(buf, static_cast<size_t>(n));
    close(fds[0]);
    int status = 0;
    // Waits only after reading everything: a child blocked on a full pipe would never exit.
    waitpid(pid, &status, 0);

    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n') {
            lines.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    }
    return lines;
}

}  // namespace

std::vector<StackFrame> CaptureStack(int skip, int maxFrames) {
    if (skip < 0) skip = 0;
    if (maxFrames <= 0) return {};
    // Start at our caller, found by its return address: a sanitizer may put
    // frames of its own in front.
    void* caller = __builtin_return_address(0);
    std::vector<void*> raw(static_cast<size_t>(maxFrames + skip + 4));
    int count = backtrace(raw.data(), static_cast<int>(raw.size()));
    // If the caller's address isn't found, only CaptureStack's own frame is dropped.
    int first = 1;
    for (int i = 0; i < count; ++i)
        if (raw[static_cast<size_t>(i)] == caller) {
            first = i;
            break;
        }
    // With first 1, skip 1 and maxFrames 32 the limit is 34, so indexes 2 to 33 give 32 frames.
    count = std::min(count, first + skip + maxFrames);
    std::vector<StackFrame> frames;
    std::vector<Located> where;
    for (int i = first + skip; i < count; ++i) {
        Located loc;
        // A return address points behind the call; look up the call itself.
        Search s{reinterpret_cast<uintptr_t>(raw[static_cast<size_t>(i)]) - 1, &loc, false};
        dl_iterate_phdr(&FindModule, &s);
        where.push_back(loc);
        frames.emplace_back();
    }
    std::map<std::string, std::vector<size_t>> byModule;
    for (size_t i = 0; i < where.size(); ++i)
        if (!where[i].module.empty()) byModule[where[i].module].push_back(i);
    for (auto& [module, indexes] : byModule) {
        std::vector<uintptr_t> offsets;
        for (size_t i : indexes) offsets.push_back(where[i].offset);
        std::vector<std::string> lines = Addr2Line(module, offsets);
        for (size_t k = 0; k < indexes.size() && 2 * k + 1 < lines.size(); ++k) {
            StackFrame& f = frames[indexes[k]];
            if (lines[2 * k] != "??") f.function = lines[2 * k];
            const std::string& pos = lines[2 * k + 1];
            // The last colon is used because the path may hold others. atoi gives 0 for a "?"
            // line, which is rejected below.
            size_t colon = pos.rfind(':');
            if (colon == std::string::npos) continue;
            std::string file = pos.substr(0, colon);
            int line = std::atoi(pos.c_str() + colon + 1);
            if (file != "??" && line > 0) {
                f.file = file;
                f.line = line;
            }
        }
    }
    return frames;
}

std::string StackText(const std::vector<StackFrame>& frames) {
    std::string out;
    for (const StackFrame& f : frames) {
        // A frame without a name still takes a line, so the text keeps one line per frame.
        out += f.function.empty() ? "??" : f.function;
        if (!f.file.empty()) out += " (at " + f.file + ":" + std::to_string(f.line) + ")";
        out += '\n';
    }
    return out;
}

}  // namespace Hostrun
