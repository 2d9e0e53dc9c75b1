#pragma once
// Read-only zip archives (the installed package, asset bundles, downloaded
// packages) over libzip, and their extraction into a folder.
//
// Threads: a libzip handle must never be used by two threads at once, so every
// archive serialises its reads behind one lock of its own (whole-entry reads
// and each chunk a stream pulls). Reads of different entries from several
// threads are therefore safe; they take turns rather than run side by side.
// The entry index is built when the archive opens and never changes, so
// lookups take no lock.
#include <cstdint>
#include <functional>
#include <istream>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace Hostrun {

class ZipError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class ZipArchive {
public:
    struct Entry {
        std::string name;  // as stored: '/' separated, folders end with '/'
        uint64_t size = 0;  // uncompressed bytes
        uint64_t index = 0;  // position in the archive
        bool IsFolder() const { return !name.empty() && name.back() == '/'; }
    };

    // Throws ZipError when the file is missing or is not a zip archive.
    explicit ZipArchive(std::string file);
    // An archive held in memory (a bundle stored inside the package); `name`
    // stands for it in messages. Throws ZipError when it is not a zip archive.
    ZipArchive(std::string name, std::vector<uint8_t> bytes);
    // Streams still open keep the handle alive until they are closed.
    ~ZipArchive();
    ZipArchive(const ZipArchive&) = delete;
    ZipArchive& operator=(const ZipArchive&) = delete;

    const std::string& fileName() const { return m_FileName; }
    // Archive order.
    const std::vector<Entry>& entries() const { return m_Entries; }

    // The entry of that name, or null. Ignoring case, ASCII letters match
    // whatever their case and the first such entry in archive order wins.
    const Entry* Find(std::string_view name, bool ignoreCase) const;

    // The whole entry, checked against its CRC. Throws ZipError when the
    // entry's data is damaged.
    std::vector<uint8_t> Read(const Entry& entry) const;

    // A decompressing read stream of the entry. Throws ZipError when the entry
    // cannot be opened. Damaged data sets badbit on the stream; read through
    // its buffer directly (istreambuf_iterator) it throws ZipError instead.
    std::unique_ptr<std::istream> OpenStream(const Entry& entry) const;

    // What ExtractAll tells as it goes, on the thread that extracts.
    struct ExtractListener {
        // Bytes of a file entry read so far and its stated size, after every
        // piece (once with 0 and 0 for an empty file).
        std::function<void(const Entry& entry, uint64_t done, uint64_t expected)> onProgress;
        // Once the entry (a folder too) is in place.
        std::function<void(const Entry& entry)> onCompleted;
    };
    // Writes every entry under `folder` (made when missing), in archive
    // order, replacing files of the same names; each file is written beside
    // its target and renamed over it, so a failure leaves the older file
    // whole. Entry names are checked first: an archive with a name that is
    // absolute or climbs out with ".." is refused whole, nothing written.
    // Throws ZipError for that, for damaged data and for a file that cannot
    // be written.
    void ExtractAll(const std::string& folder, const ExtractListener& listener = {}) const;

    struct Handle;  // the libzip handle and its lock, shared with open streams

private:
    void IndexEntries();

    std::string m_FileName;
    std::shared_ptr<Handle> m_Handle;
    std::vector<Entry> m_Entries;
    std::map<std::string, size_t, std::less<>> m_ByName;
    std::map<std::string, size_t, std::less<>> m_ByFoldedName;
};

}  // namespace Hostrun
