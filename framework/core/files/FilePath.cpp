/*
 * Builds the folder paths the framework uses from what Hostrun::Paths reports, and searches folder
 * trees by exact name. The base paths are worked out on first use and kept in one process-wide
 * cache under a single mutex; fixed subfolders are created on disk at the same moment.
 * ForgetCachedPaths empties the cache, so a change in Hostrun::Paths shows after that call.
 */
#include "framework/core/files/FilePath.h"

#include <filesystem>
#include <mutex>
#include <optional>

#include "platform/io/Paths.h"

namespace Ostra {

namespace fs = std::filesystem;

namespace {

// An empty optional means not worked out yet. The mutex guards all five.
struct Cache {
    std::mutex mutex;
    std::optional<std::string> persistent, streaming, res, download, photo;
};
Cache& cache() {
    // Made on the first call, which C++ guarantees to happen once even when threads race.
    static Cache c;
    return c;
}

// The caller holds the cache lock.
const std::string& Persistent(Cache& c) {
    if (!c.persistent) c.persistent = Hostrun::Paths::PersistentData() + "/";
    return *c.persistent;
}

// The member pointer picks the slot to fill. The lock is held throughout, so the base path comes
// from Persistent; persistentDataPath would lock the same mutex again.
std::string SubFolder(std::optional<std::string> Cache::*field, const char* name) {
    Cache& c = cache();
    std::lock_guard lock(c.mutex);
    std::optional<std::string>& slot = c.*field;
    if (!slot) {
        std::string path = Persistent(c) + name;
        // Throws when the folder can't be made. The slot is still empty then, so the next call
        // tries again.
        fs::create_directories(path);
        slot = std::move(path);
    }
    return *slot;
}

bool IsFile(const std::string& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

// Folders carry no "system" attribute on this file system, so no folder is
// passed over for it.
void FindFiles(const fs::path& dir, std::string_view name, std::vector<std::string>& out) {
    // Subfolders are held back until the loop ends, so a folder's own matches are listed before
    // those deeper down.
    std::vector<fs::path> folders;
    for (const fs::directory_entry& e : fs::directory_iterator(dir)) {
        if (e.is_directory()) folders.push_back(e.path());
        else if (e.path().filename() == name) out.push_back(e.path().string());
    }
    for (const fs::path& f : folders) FindFiles(f, name, out);
}

void FindFolders(const fs::path& dir, std::string_view name, std::vector<std::string>& out) {
    for (const fs::directory_entry& e : fs::directory_iterator(dir)) {
        if (!e.is_directory()) continue;
        if (e.path().filename() == name) out.push_back(e.path().string());
        // A matching folder is searched too: with "x/x" under dir, the outer one is listed first,
        // then the inner.
        FindFolders(e.path(), name, out);
    }
}

}  // namespace

std::string FilePath::persistentDataPath() {
    Cache& c = cache();
    std::lock_guard lock(c.mutex);
    return Persistent(c);
}

std::string FilePath::streamingAssetsPath() {
    Cache& c = cache();
    std::lock_guard lock(c.mutex);
    // The package's files are its entries under "assets/"; FileMgr opens
    // paths of this form inside the package.
    if (!c.streaming) c.streaming = Hostrun::Paths::PackageFile() + "/!/assets/";
    return *c.streaming;
}

std::string FilePath::persistentDataPath4Res() { return SubFolder(&Cache::res, "Res/"); }
std::string FilePath::persistentDownloadCachePath() { return SubFolder(&Cache::download, "Download/"); }
std::string FilePath::persistentDataPath4Photo() { return SubFolder(&Cache::photo, "Photos\\"); }

// Not cached, so the folder is created again if it was removed since the last call.
std::string FilePath::GetPersistentPath(std::string_view subFolder) {
    std::string path = persistentDataPath();
    path += subFolder;
    fs::create_directories(path);
    return path;
}

std::string FilePath::GetResPathInPersistentOrStream(std::string_view relativePath) {
    std::string downloaded = persistentDataPath4Res();
    downloaded += relativePath;
    if (IsFile(downloaded)) return downloaded;
    std::string installed = streamingAssetsPath();
    installed += relativePath;
    // Returned without a check that the entry exists. It is a package path, to be opened through
    // FileMgr::OpenReadStream.
    return installed;
}

// Cuts at the last slash once per floor: "a/b/c" gives "a/b" for 1, "a" for 2 and "" for 3. A
// closing slash uses up one floor, so "a/b/" gives "a/b" for 1. Zero or less returns dir
// unchanged.
std::string FilePath::GetParentDir(std::string_view dir, int floor) {
    for (int i = 0; i < floor; ++i) {
        size_t slash = dir.rfind('/');
        if (slash == std::string_view::npos) return "";
        dir = dir.substr(0, slash);
    }
    return std::string(dir);
}

void FilePath::GetFileInFolder(const std::string& dirName, std::string_view fileName,
                               std::vector<std::string>* outResult) {
    // Made absolute first, so the results are absolute even for a relative dirName. A folder that
    // does not exist throws.
    if (outResult) FindFiles(fs::absolute(dirName), fileName, *outResult);
}

void FilePath::GetFolderInFolder(const std::string& dirName, std::string_view fileName,
                                 std::vector<std::string>* outResult) {
    if (outResult) FindFolders(fs::absolute(dirName), fileName, *outResult);
}

// Strings handed out earlier are copies and keep their old value, including those a FileMgr took
// when it was initialised.
void FilePath::ForgetCachedPaths() {
    Cache& c = cache();
    std::lock_guard lock(c.mutex);
    c.persistent.reset();
    c.streaming.reset();
    c.res.reset();
    c.download.reset();
    c.photo.reset();
}

}  // namespace Ostra
