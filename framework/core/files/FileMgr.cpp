/*
 * Lookups by relative name pass the Refused check first, then try the search folders in list order
 * and, in the calls that cover both places, the package after them. Shared state is copied out
 * under m_Lock and the lock released before a file or archive is touched, so slow reads don't
 * block other threads. OnSingletonInit has to run before Res/ or the package can be searched, and
 * Finalize ends package access while leaving the folders in use.
 */
#include "framework/core/files/FileMgr.h"

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "framework/core/files/FilePath.h"
#include "framework/core/log/Log.h"
#include "platform/io/Paths.h"

namespace Ostra {

namespace {

// With the error_code form, a missing or unreadable path gives false instead of throwing. A folder
// gives false too.
bool IsFile(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

// Names from tables and downloads must stay inside their folder.
bool Refused(std::string_view relative) {
    bool outside = relative.starts_with('/');
    // Walks the segments between slashes and compares each one whole, so ".." is refused but
    // "..config" passes. For "a/..", start goes 0, 2, then 5, past the size of 4, which ends the
    // loop after the last segment.
    for (size_t start = 0; !outside && start <= relative.size();) {
        size_t end = relative.find('/', start);
        if (end == std::string_view::npos) end = relative.size();
        outside = relative.substr(start, end - start) == "..";
        start = end + 1;
    }
    if (outside) Log::e("Refused a file path outside its folder: {0}", relative);
    return outside;
}

std::string EntryName(std::string_view relative) {
    std::string name = "assets/";
    name += relative;
    return name;
}

}  // namespace

FileMgr::~FileMgr() { Finalize(); }

void FileMgr::OnSingletonInit() {
    // FilePath takes a lock of its own and may create the Res/ folder, so these values are fetched
    // before m_Lock is taken.
    std::string res = FilePath::persistentDataPath4Res();
    std::string streaming = FilePath::streamingAssetsPath();
    std::string package = Hostrun::Paths::PackageFile();
    std::lock_guard lock(m_Lock);
    // Set before the archive is opened, so the folder and the path stay in place when opening
    // throws.
    m_SearchDirList.push_back(std::move(res));
    m_StreamingAssetsPath = std::move(streaming);
    // An archive that is already open is kept, so a second call does not reopen it.
    if (!m_ZipFile && !package.empty()) m_ZipFile = std::make_shared<const Hostrun::ZipArchive>(package);
}

void FileMgr::InitStreamingAssetPath() {
    std::string streaming = FilePath::streamingAssetsPath();
    std::lock_guard lock(m_Lock);
    m_StreamingAssetsPath = std::move(streaming);
}

void FileMgr::AddSearchPath(std::string dir) {
    std::lock_guard lock(m_Lock);
    m_SearchDirList.push_back(std::move(dir));
}

// Hands out a shared copy. The archive stays alive for as long as the caller holds it, even if
// Finalize runs on another thread between the lookup and the read.
std::shared_ptr<const Hostrun::ZipArchive> FileMgr::Archive() {
    std::lock_guard lock(m_Lock);
    return m_ZipFile;
}

// Returns a copy, so the folders can be probed without the lock. A folder added meanwhile is seen
// by the next lookup.
std::vector<std::string> FileMgr::SearchDirs() {
    std::lock_guard lock(m_Lock);
    return m_SearchDirList;
}

// Does no Refused check itself; the public methods must make it before they pass a name in.
std::string FileMgr::ExternalPath(std::string_view file) {
    for (const std::string& dir : SearchDirs()) {
        // The default folder ends with "/" already; the doubled slash is harmless.
        std::string path = dir + "/";
        path += file;
        if (IsFile(path)) return path;
    }
    return "";
}

std::string FileMgr::FindFilePathInExteral(std::string_view file) {
    return Refused(file) ? "" : ExternalPath(file);
}

// No slash is put between the two parts, so the installed-data path must end with one, as
// FilePath::streamingAssetsPath does.
std::optional<std::string> FileMgr::FindFilePathInternal(std::string_view file) {
    if (Refused(file)) return std::nullopt;
    std::string path;
    {
        std::lock_guard lock(m_Lock);
        path = m_StreamingAssetsPath;
    }
    path += file;
    if (IsFile(path)) return path;
    return std::nullopt;
}

// Refused logs, but a name that gets past this first check also passes the one inside
// FindFilePathInternal, so a refused name is logged once.
std::optional<std::string> FileMgr::FindFilePath(std::string_view file) {
    if (Refused(file)) return std::nullopt;
    if (std::string external = ExternalPath(file); !external.empty()) return external;
    return FindFilePathInternal(file);
}

// The true passed to Find ignores letter case; FindResInAppInternal passes false for an exact
// match. Neither logs a missing entry.
bool FileMgr::FileExists(std::string_view fileRelativePath) {
    if (Refused(fileRelativePath)) return false;
    if (!ExternalPath(fileRelativePath).empty()) return true;
    auto archive = Archive();
    return archive && archive->Find(EntryName(fileRelativePath), true);
}

bool FileMgr::FindResInAppInternal(std::string_view fileRelativePath) {
    if (Refused(fileRelativePath)) return false;
    auto archive = Archive();
    return archive && archive->Find(EntryName(fileRelativePath), false);
}

// Once an external file is found the package is out of the question: a read error in that file
// throws rather than falling back to the shipped copy.
std::optional<FileMgr::Bytes> FileMgr::ReadSync(std::string_view fileRelativePath) {
    if (Refused(fileRelativePath)) return std::nullopt;
    if (std::string external = ExternalPath(fileRelativePath); !external.empty()) return ReadFile(external);
    return ReadInPackage(fileRelativePath);
}

std::optional<FileMgr::Bytes> FileMgr::ReadSyncExtenal(std::string_view fileRelativePath) {
    if (Refused(fileRelativePath)) return std::nullopt;
    std::string external = ExternalPath(fileRelativePath);
    if (external.empty()) return std::nullopt;
    return ReadFile(external);
}

std::optional<FileMgr::Bytes> FileMgr::ReadSyncInternal(std::string_view fileRelativePath) {
    if (Refused(fileRelativePath)) return std::nullopt;
    return ReadInPackage(fileRelativePath);
}

std::optional<FileMgr::Bytes> FileMgr::ReadDataInAndriodApk(std::string_view fileRelativePath) {
    return ReadSyncInternal(fileRelativePath);
}

// Expects a name that has already passed Refused. Both failures are logged here, so callers just
// hand the empty result on.
std::optional<FileMgr::Bytes> FileMgr::ReadInPackage(std::string_view fileRelativePath) {
    auto archive = Archive();
    if (!archive) {
        Log::e("can't open apk");
        return std::nullopt;
    }
    const Hostrun::ZipArchive::Entry* entry = archive->Find(EntryName(fileRelativePath), true);
    if (!entry) {
        Log::e("Can't Find File {0}", fileRelativePath);
        return std::nullopt;
    }
    return archive->Read(*entry);
}

std::optional<FileMgr::Bytes> FileMgr::ReadSyncByAbsoluteFilePath(const std::string& absoluteFilePath) {
    if (!IsFile(absoluteFilePath)) return std::nullopt;
    return ReadFile(absoluteFilePath);
}

FileMgr::Bytes FileMgr::ReadFile(const std::string& fileInfo) {
    // Opening at the end makes tellg report the length, hence the seek back to 0 before reading. A
    // file that shrinks in between fails the read and throws; an empty file gives an empty vector.
    std::ifstream in(fileInfo, std::ios::binary | std::ios::ate);
    if (!in) throw std::runtime_error("cannot open " + fileInfo);
    std::streamoff length = in.tellg();
    if (length < 0) throw std::runtime_error("cannot read " + fileInfo);
    Bytes bytes(static_cast<size_t>(length));
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(bytes.data()), length)) throw std::runtime_error("cannot read " + fileInfo);
    return bytes;
}

std::unique_ptr<std::istream> FileMgr::OpenReadStream(std::string_view absFilePath) {
    if (absFilePath.empty()) return nullptr;
    // Tested before IsFile, because a package path names no file on disk and would be answered as
    // missing.
    if (absFilePath.find("/!/") != std::string_view::npos) return OpenStreamInZip(absFilePath);
    std::string path(absFilePath);
    if (!IsFile(path)) return nullptr;
    auto stream = std::make_unique<std::ifstream>(path, std::ios::binary);
    if (!*stream) throw std::runtime_error("cannot open " + path);
    return stream;
}

std::unique_ptr<std::istream> FileMgr::OpenStreamInZip(std::string_view absPath) {
    auto archive = Archive();
    if (!archive) {
        Log::e("can't open apk");
        return nullptr;
    }
    constexpr std::string_view marker = "!/assets/";
    // In "x.zip/!/assets/b.txt" the marker starts at 6 and is 9 long, so the name begins at 15:
    // "b.txt". EntryName then puts "assets/" back in front. A path without the marker is handled
    // like a missing entry.
    size_t at = absPath.find(marker);
    const Hostrun::ZipArchive::Entry* entry =
        at == std::string_view::npos ? nullptr : archive->Find(EntryName(absPath.substr(at + marker.size())), true);
    if (!entry) {
        Log::e("Can't Find File {0}", absPath);
        return nullptr;
    }
    return archive->OpenStream(*entry);
}

void FileMgr::GetFileInInner(std::string_view fileName, std::vector<std::string>* outResult) {
    // The local copy keeps the archive alive while GetFileInZip works on the bare pointer.
    auto archive = Archive();
    GetFileInZip(archive.get(), fileName, outResult);
}

void FileMgr::GetFileInZip(const Hostrun::ZipArchive* zipFile, std::string_view fileName,
                           std::vector<std::string>* outResult) {
    if (!zipFile || !outResult) return;
    // Compares the tail of the entry name, letter case included, not the whole last segment:
    // "config.bin" also matches "assets/my_config.bin". The results have the form that
    // OpenReadStream accepts.
    for (const Hostrun::ZipArchive::Entry& entry : zipFile->entries())
        if (!entry.IsFolder() && std::string_view(entry.name).ends_with(fileName))
            outResult->push_back(zipFile->fileName() + "/!/" + entry.name);
}

// Can be called again, as the destructor does. Calls that already hold a copy from Archive finish
// with it.
void FileMgr::Finalize() {
    std::lock_guard lock(m_Lock);
    m_ZipFile.reset();
}

}  // namespace Ostra
