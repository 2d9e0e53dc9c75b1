#pragma once
// Reads the framework's files by relative path: from the search folders first
// (only the persistent "Res/" folder, where downloads go) and, failing that,
// from the installed package, a zip archive whose shipped files are its
// entries under "assets/". A file inside the package is named by a package
// path: the package file, "/!/", then the entry name.
//
// Relative names come from tables and downloads, so a name that is absolute or
// has a ".." segment is refused: logged, and answered like a missing file.
//
// Threads: the table reader calls ReadSync on its own thread while the main
// thread uses the same object. The search list, the installed-data path and
// the archive are guarded by a lock of this object; the archive serialises its
// own reads (ZipArchive), so reads of different entries take turns.
#include <cstdint>
#include <istream>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/core/app/Singleton.h"
#include "platform/io/ZipArchive.h"

namespace Ostra {

// Reached through FileMgr::S(); the package is opened when S first makes it.
class FileMgr : public TSingleton<FileMgr> {
public:
    using Bytes = std::vector<uint8_t>;

    FileMgr() = default;
    ~FileMgr() override;  // Finalize

    // Adds the persistent "Res/" folder to the search list, takes the
    // installed-data path and opens the package named by the engine
    // (Hostrun::Paths::PackageFile). Throws Hostrun::ZipError when that file
    // cannot be opened as an archive; with no package named there is none.
    void OnSingletonInit() override;
    // Takes FilePath::streamingAssetsPath again.
    void InitStreamingAssetPath();
    // Appends a folder to the search list; duplicates are kept.
    void AddSearchPath(std::string dir);

    // The first search folder + "/" + file that is a file; "" when none is.
    std::string FindFilePathInExteral(std::string_view file);
    // The installed-data path + file when the file system has that file.
    std::optional<std::string> FindFilePathInternal(std::string_view file);
    // The external path, else the internal one, else nothing.
    std::optional<std::string> FindFilePath(std::string_view file);

    // An external file, else a package entry "assets/" + path in any letter case.
    bool FileExists(std::string_view fileRelativePath);
    // A package entry "assets/" + path in exactly this letter case.
    bool FindResInAppInternal(std::string_view fileRelativePath);

    // All bytes: the external file when there is one, else the package entry.
    std::optional<Bytes> ReadSync(std::string_view fileRelativePath);
    // The external file's bytes; nothing when there is none.
    std::optional<Bytes> ReadSyncExtenal(std::string_view fileRelativePath);
    // The package entry "assets/" + path (any letter case). Logs "can't open
    // apk" with no package and "Can't Find File {0}" with no such entry.
    std::optional<Bytes> ReadSyncInternal(std::string_view fileRelativePath);
    std::optional<Bytes> ReadDataInAndriodApk(std::string_view fileRelativePath);
    // The file's bytes; nothing when it does not exist.
    std::optional<Bytes> ReadSyncByAbsoluteFilePath(const std::string& absoluteFilePath);
    // The whole of an existing file. Read errors throw std::runtime_error.
    static Bytes ReadFile(const std::string& fileInfo);

    // A read stream, or null for an empty path or a missing file. A package
    // path (one holding "/!/") is read from the package: the part behind
    // "!/assets/" is the entry "assets/" + that part in any letter case; a
    // missing entry logs "Can't Find File {0}" with the path.
    std::unique_ptr<std::istream> OpenReadStream(std::string_view absFilePath);
    // The package-path branch of OpenReadStream on its own.
    std::unique_ptr<std::istream> OpenStreamInZip(std::string_view absPath);

    // Appends the package path of every file entry whose name ends with
    // `fileName`, in archive order.
    void GetFileInInner(std::string_view fileName, std::vector<std::string>* outResult);
    static void GetFileInZip(const Hostrun::ZipArchive* zipFile, std::string_view fileName,
                             std::vector<std::string>* outResult);

    // Closes the package and forgets it; streams still open keep reading.
    void Finalize();

private:
    std::shared_ptr<const Hostrun::ZipArchive> Archive();
    std::vector<std::string> SearchDirs();
    std::string ExternalPath(std::string_view file);
    std::optional<Bytes> ReadInPackage(std::string_view fileRelativePath);

    std::mutex m_Lock;
    std::vector<std::string> m_SearchDirList;
    std::string m_StreamingAssetsPath;
    std::shared_ptr<const Hostrun::ZipArchive> m_ZipFile;
};

}  // namespace Ostra
