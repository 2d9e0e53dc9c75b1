/*
 * Reads zip archives through libzip, from a file or from bytes in memory, and unpacks them into a
 * folder. Both constructors open the handle and then build the entry list and two maps from name
 * to list position, one exact and one case-folded, which is all a lookup needs. Read, OpenStream
 * and ExtractAll open an entry by its archive index under the handle's mutex and turn libzip's
 * errors into ZipError. A stream shares ownership of the handle, so it may outlive the archive
 * object.
 */
#include "platform/io/ZipArchive.h"

#include <zip.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <mutex>

#include "platform/io/Files.h"
#include "platform/io/Paths.h"

namespace Hostrun {

struct ZipArchive::Handle {
    std::mutex mutex;
    zip_t* zip = nullptr;
    std::vector<uint8_t> bytes;  // of an archive in memory, read by `zip`
    // This body runs before the members are destroyed, so `zip` is gone before the `bytes` it
    // reads from.
    ~Handle() {
        if (zip) zip_discard(zip);  // read-only: nothing to write back
    }
};

namespace {

// Only A to Z change, whatever the locale; the bytes of UTF-8 letters outside ASCII stay as they
// are.
std::string Fold(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

std::string OpenErrorText(int code) {
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    // Copied before zip_error_fini, which frees text the error object owns.
    std::string text = zip_error_strerror(&error);
    zip_error_fini(&error);
    return text;
}

// Opens an entry; the caller holds the handle's lock.
zip_file_t* OpenEntry(ZipArchive::Handle& handle, const ZipArchive::Entry& entry, const std::string& archive) {
    zip_file_t* file = zip_fopen_index(handle.zip, entry.index, 0);
    if (!file)
        throw ZipError("cannot open " + entry.name + " in " + archive + ": " + zip_strerror(handle.zip));
    return file;
}

class EntryBuffer : public std::streambuf {
public:
    EntryBuffer(std::shared_ptr<ZipArchive::Handle> handle, zip_file_t* file, std::string name)
        : m_Handle(std::move(handle)), m_File(file), m_Name(std::move(name)) {}
    ~EntryBuffer() override {
        // Closing an entry touches the shared handle, hence the lock. m_Handle is released only
        // after this body, so the entry is closed and the mutex unlocked before the handle can go.
        std::lock_guard lock(m_Handle->mutex);
        zip_fclose(m_File);
    }

protected:
    // Refills the chunk once it is used up. The lock covers a single refill, so other readers of
    // the archive get their turn between chunks.
    int_type underflow() override {
        if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
        zip_int64_t n;
        {
            std::lock_guard lock(m_Handle->mutex);
            n = zip_fread(m_File, m_Chunk.data(), m_Chunk.size());
            // The stream turns this into badbit.
            if (n < 0) throw ZipError("cannot read " + m_Name + ": " + zip_file_strerror(m_File));
        }
        if (n == 0) return traits_type::eof();
        setg(m_Chunk.data(), m_Chunk.data(), m_Chunk.data() + n);
        return traits_type::to_int_type(*gptr());
    }

private:
    std::shared_ptr<ZipArchive::Handle> m_Handle;
    zip_file_t* m_File;
    std::string m_Name;
    std::array<char, 16 * 1024> m_Chunk{};
};

class EntryStream : public std::istream {
public:
    EntryStream(std::shared_ptr<ZipArchive::Handle> handle, zip_file_t* file, std::string name)
        : std::istream(nullptr), m_Buffer(std::move(handle), file, std::move(name)) {
        // The base class is built before m_Buffer, so it starts with no buffer and gets it here.
        // rdbuf also clears the badbit that a null buffer sets.
        rdbuf(&m_Buffer);
    }

private:
    EntryBuffer m_Buffer;
};

}  // namespace

ZipArchive::ZipArchive(std::string file) : m_FileName(std::move(file)), m_Handle(std::make_shared<Handle>()) {
    int code = 0;
    m_Handle->zip = zip_open(m_FileName.c_str(), ZIP_RDONLY, &code);
    if (!m_Handle->zip) throw ZipError("cannot open archive " + m_FileName + ": " + OpenErrorText(code));
    IndexEntries();
}

ZipArchive::ZipArchive(std::string name, std::vector<uint8_t> bytes)
    : m_FileName(std::move(name)), m_Handle(std::make_shared<Handle>()) {
    m_Handle->bytes = std::move(bytes);
    zip_error_t error;
    zip_error_init(&error);
    // The 0 tells libzip not to free the data: it stays with the handle and must not move or
    // change while `zip` is open.
    zip_source_t* source = zip_source_buffer_create(m_Handle->bytes.data(), m_Handle->bytes.size(), 0, &error);
    if (source) {
        m_Handle->zip = zip_open_from_source(source, ZIP_RDONLY, &error);
        // A successful open takes over the source; after a failed one it is still ours to free.
        if (!m_Handle->zip) zip_source_free(source);
    }
    std::string why = zip_error_strerror(&error);
    zip_error_fini(&error);
    if (!m_Handle->zip) throw ZipError("cannot open archive " + m_FileName + ": " + why);
    IndexEntries();
}

void ZipArchive::IndexEntries() {
    zip_int64_t count = zip_get_num_entries(m_Handle->zip, 0);
    m_Entries.reserve(static_cast<size_t>(count));
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(m_Handle->zip, static_cast<zip_uint64_t>(i), 0, &st) != 0 || !(st.valid & ZIP_STAT_NAME))
            continue;
        Entry entry{st.name, (st.valid & ZIP_STAT_SIZE) ? st.size : 0, static_cast<uint64_t>(i)};
        // Skipped entries make list position and archive index differ: if entry 1 of 0 to 2 is
        // skipped, entry 2 sits at position 1. The maps hold the position, Entry::index the
        // archive's number.
        size_t at = m_Entries.size();
        m_ByName.emplace(entry.name, at);
        m_ByFoldedName.emplace(Fold(entry.name), at);  // keeps the first of equal names
        m_Entries.push_back(std::move(entry));
    }
}

ZipArchive::~ZipArchive() = default;

const ZipArchive::Entry* ZipArchive::Find(std::string_view name, bool ignoreCase) const {
    const auto& map = ignoreCase ? m_ByFoldedName : m_ByName;
    auto it = ignoreCase ? map.find(Fold(name)) : map.find(name);
    // The list does not change after construction, so the pointer holds as long as the archive
    // lives.
    return it == map.end() ? nullptr : &m_Entries[it->second];
}

std::vector<uint8_t> ZipArchive::Read(const Entry& entry) const {
    // The stated size comes from the archive, which may be damaged or forged:
    // the buffer grows with what arrives instead of taking that size at once.
    constexpr uint64_t kFirstBlock = uint64_t{1} << 24;
    std::vector<uint8_t> bytes;
    std::lock_guard lock(m_Handle->mutex);
    zip_file_t* file = OpenEntry(*m_Handle, entry, m_FileName);
    size_t done = 0;
    std::string error;
    while (error.empty()) {
        // Grows only when full, to double what has arrived, at least 16 MiB and at most the stated
        // size: an entry of 40 MiB gets 16, then 32, then 40 MiB.
        if (done == bytes.size() && done < entry.size)
            bytes.resize(static_cast<size_t>(std::min(entry.size, std::max(kFirstBlock, uint64_t{done} * 2))));
        // Reading on past the stated size makes libzip check the CRC and
        // reveals an entry longer than its directory says.
        uint8_t extra;
        // With the stated size reached, one spare byte is asked for: getting none ends the loop,
        // getting one means the entry is too long. An empty entry comes here at once.
        uint8_t* to = done < bytes.size() ? bytes.data() + done : &extra;
        zip_uint64_t want = done < bytes.size() ? bytes.size() - done : 1;
        zip_int64_t n = zip_fread(file, to, want);
        if (n < 0) error = zip_file_strerror(file);
        else if (n == 0) break;
        else if (to == &extra) error = "longer than its stated size";
        else done += static_cast<size_t>(n);
    }
    // Reached on errors too, since the loop records them as text instead of throwing; the throw
    // comes after the close.
    zip_fclose(file);
    if (error.empty() && done != entry.size) error = "shorter than its stated size";
    if (!error.empty()) throw ZipError("cannot read " + entry.name + " in " + m_FileName + ": " + error);
    return bytes;
}

std::unique_ptr<std::istream> ZipArchive::OpenStream(const Entry& entry) const {
    std::lock_guard lock(m_Handle->mutex);
    zip_file_t* file = OpenEntry(*m_Handle, entry, m_FileName);
    return std::make_unique<EntryStream>(m_Handle, file, entry.name);
}

void ZipArchive::ExtractAll(const std::string& folder, const ExtractListener& listener) const {
    namespace fs = std::filesystem;
    for (const Entry& entry : m_Entries)
        if (!Paths::IsConfined(entry.name))
            throw ZipError("refused " + m_FileName + ": the entry \"" + entry.name + "\" leaves its folder");
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) throw ZipError("cannot make the folder " + folder + ": " + ec.message());
    std::array<char, 64 * 1024> chunk;
    for (const Entry& entry : m_Entries) {
        const fs::path target = fs::path(folder) / entry.name;
        if (entry.IsFolder()) {
            fs::create_directories(target, ec);
            if (ec) throw ZipError("cannot make the folder " + target.string() + ": " + ec.message());
            if (listener.onCompleted) listener.onCompleted(entry);
            continue;
        }
        // The whole entry is gathered and checked before anything is written, so a damaged one
        // leaves its target alone. Entries extracted before it stay in place.
        std::string bytes;
        std::string error;
        {
            std::unique_lock lock(m_Handle->mutex);
            zip_file_t* file = OpenEntry(*m_Handle, entry, m_FileName);
            while (error.empty()) {
                zip_int64_t n = zip_fread(file, chunk.data(), chunk.size());
                if (n < 0) {
                    error = zip_file_strerror(file);
                } else if (n == 0) {
                    break;
                } else if (bytes.size() + static_cast<size_t>(n) > entry.size) {
                    // Found before appending, so `bytes` never passes the stated size: with 8 of
                    // 10 bytes held, a piece of 3 is refused.
                    error = "longer than its stated size";
                } else {
                    bytes.append(chunk.data(), static_cast<size_t>(n));
                    if (listener.onProgress) {
                        lock.unlock();  // the listener may take its time
                        listener.onProgress(entry, bytes.size(), entry.size);
                        lock.lock();
                    }
                }
            }
            zip_fclose(file);
        }
        if (error.empty() && bytes.size() != entry.size) error = "shorter than its stated size";
        if (!error.empty()) throw ZipError("cannot read " + entry.name + " in " + m_FileName + ": " + error);
        if (bytes.empty() && listener.onProgress) listener.onProgress(entry, 0, 0);
        // The lock is released by now, so a slow disk does not hold up other readers of the
        // archive.
        if (!Files::WriteAtomic(target.string(), bytes, &error)) throw ZipError(error);
        if (listener.onCompleted) listener.onCompleted(entry);
    }
}

}  // namespace Hostrun
