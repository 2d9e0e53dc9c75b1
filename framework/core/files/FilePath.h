#pragma once
// Where the framework's files live: the writable persistent folder with its
// sub-folders for downloaded resources, download caches and photos, and the
// read-only installed data, which is the inside of the installed package:
// "<package>/!/assets/", a path that FileMgr reads and the file system does not.
//
// Each folder path is computed once, on first use, from the engine's paths and
// then kept for the life of the process. The caches are guarded, so any thread
// may ask.
#include <string>
#include <string_view>
#include <vector>

namespace Ostra {

class FilePath {
public:
    FilePath() = delete;

    // The engine's persistent data folder + "/". Never created here.
    static std::string persistentDataPath();
    // The installed data folder + "/". Never created.
    static std::string streamingAssetsPath();
    // persistentDataPath + "Res/", created on first use (only then).
    static std::string persistentDataPath4Res();
    // persistentDataPath + "Download/", created on first use (only then).
    static std::string persistentDownloadCachePath();
    // persistentDataPath + "Photos\" with a backslash, created on first use
    // (only then). On this file system the backslash is part of a name, so
    // a cached file "Photos\<name>" sits in the persistent folder itself.
    static std::string persistentDataPath4Photo();

    // persistentDataPath + subFolder, created when missing, checked every call.
    static std::string GetPersistentPath(std::string_view subFolder);
    // The downloaded copy (persistentDataPath4Res + relativePath) when that
    // file exists, else the installed one.
    static std::string GetResPathInPersistentOrStream(std::string_view relativePath);
    // `dir` cut at its last "/" `floor` times; `floor` of 0 or less gives
    // `dir`. A text with no "/" left to cut at gives "".
    static std::string GetParentDir(std::string_view dir, int floor = 1);

    // Appends the full path of every file named exactly `fileName` in
    // `dirName` and its sub-folders at any depth: a folder's files first, then
    // its sub-folders in the order the file system lists them. Nothing when
    // `outResult` is null. A missing folder throws std::filesystem::filesystem_error.
    static void GetFileInFolder(const std::string& dirName, std::string_view fileName,
                                std::vector<std::string>* outResult);
    // The same for folders: every sub-folder at any depth named `fileName`,
    // each tested before its own sub-folders.
    static void GetFolderInFolder(const std::string& dirName, std::string_view fileName,
                                  std::vector<std::string>* outResult);

    // Forgets the computed folders so the next use reads the engine's paths
    // again. For tests, which give every case a fresh data folder.
    static void ForgetCachedPaths();
};

}  // namespace Ostra
