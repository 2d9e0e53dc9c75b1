/*
 * Keeps a list of finished bundles in memory and the same list as text on disk, through one stream
 * used for both reading and appending. Load replaces the list from the file, AddRecord extends
 * both, and ModifyAssetDataTable lays the list over an asset table. Since reads and writes share
 * the stream, each method seeks to where it needs to be and clears the stream's error flags.
 */
#include "framework/data/update/ResUpdateRecord.h"

#include <filesystem>
#include <iterator>
#include <stdexcept>

#include "framework/data/assettable/AssetDataTable.h"
#include "framework/core/files/FilePath.h"
#include "platform/text/Text.h"

namespace Ostra {

namespace fs = std::filesystem;

void ResUpdateRecord::RecordCell::SetData(const std::vector<std::string_view>& parts) {
    int32_t size = 0;
    int64_t time = 0;
    // Both numbers are parsed before any field is set, so a bad line leaves the cell as it was.
    // Pieces after the fourth are ignored.
    if (parts.size() < 4 || !Hostrun::Text::TryParseInt32(parts[2], size) ||
        !Hostrun::Text::TryParseInt64(parts[3], time))
        throw std::runtime_error("Bad update record line for " +
                                 std::string(parts.empty() ? "" : parts[0]));
    SetData(std::string(parts[0]), std::string(parts[1]), size, time);
}

void ResUpdateRecord::RecordCell::SetData(std::string n, std::string m, int32_t size,
                                          int64_t time) {
    name = std::move(n);
    md5 = std::move(m);
    fileSize = size;
    buildTime = time;
}

ResUpdateRecord::ResUpdateRecord(ResPackage package) : m_Package(std::move(package)) {}

std::string ResUpdateRecord::recordFilePath() const {
    return FilePath::persistentDataPath4Res() + m_Package.relativePath() + m_Package.packageName() +
           "/update_config.bin";
}

bool ResUpdateRecord::OpenRecordFileStream(bool create) {
    if (m_RecordFileStream.is_open()) return true;
    const std::string path = recordFilePath();
    std::error_code ec;
    if (!fs::exists(path, ec)) {
        if (!create) return false;
        fs::create_directories(fs::path(path).parent_path(), ec);
        // Opening for both reading and writing does not make a missing file, so an empty one is
        // made first. Errors up to here are dropped, as the open below then fails and gives false.
        std::ofstream(path, std::ios::binary);
    }
    m_RecordFileStream.open(path, std::ios::in | std::ios::out | std::ios::binary);
    return m_RecordFileStream.is_open();
}

void ResUpdateRecord::Load() {
    // Without a file the list stays as it is.
    if (!OpenRecordFileStream(false)) return;
    m_UpdateRecordList.clear();
    m_RecordFileStream.seekg(0);
    const std::string text{std::istreambuf_iterator<char>(m_RecordFileStream), {}};
    m_RecordFileStream.clear();  // at the end, ready to append
    std::string_view rest = text;
    while (!rest.empty()) {
        const size_t end = rest.find('\n');
        const std::string_view line = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        if (line.empty()) continue;
        std::vector<std::string_view> parts;
        for (size_t start = 0;;) {
            const size_t colon = line.find(':', start);
            // After the last colon the length runs past the end and substr cuts it to the rest of
            // the line: "ui/a.bundle:aa:10:1" gives four pieces, the last "1".
            parts.push_back(line.substr(start, colon - start));
            if (colon == std::string_view::npos) break;
            start = colon + 1;
        }
        if (parts.size() <= 3) continue;
        m_UpdateRecordList.emplace_back().SetData(parts);
    }
}

#pragma GCC diagnostic push
// GCC 12 takes "x" + std::string for an overlapping copy: a false -Wrestrict
// of its own string code at -O2.
#pragma GCC diagnostic ignored "-Wrestrict"
void ResUpdateRecord::AddRecord(const std::string& name, const std::string& md5, int32_t fileSize,
                                int64_t buildTime) {
    if (!OpenRecordFileStream(true)) return;
    // A line cut short (a crash while writing) must not swallow this one.
    std::string line;
    m_RecordFileStream.seekg(0, std::ios::end);
    if (m_RecordFileStream.tellg() > 0) {
        // Reads the last byte; the size test above keeps an empty file from a seek before its
        // start.
        m_RecordFileStream.seekg(-1, std::ios::end);
        if (m_RecordFileStream.get() != '\n') line = "\n";
    }
    m_RecordFileStream.clear();
    // A file stream needs a seek between reading and writing, and this one also puts the line at
    // the end.
    m_RecordFileStream.seekp(0, std::ios::end);
    // Numbers in the invariant form whatever the stream's locale.
    m_RecordFileStream << line + name + ":" + md5 + ":" + Hostrun::Text::ToString(fileSize) + ":" +
                              Hostrun::Text::ToString(buildTime) + "\n";
    // Flushed per bundle, so that the line does not wait in the stream's buffer if the process
    // dies.
    m_RecordFileStream.flush();
    m_UpdateRecordList.emplace_back().SetData(name, md5, fileSize, buildTime);
}
#pragma GCC diagnostic pop

void ResUpdateRecord::ModifyAssetDataTable(AssetDataTable& table) const {
    for (const RecordCell& cell : m_UpdateRecordList) {
        // Cells are applied in file order, so of two lines for one bundle the later wins.
        if (ABUnit* unit = table.GetABUnit(cell.name)) {
            unit->md5 = cell.md5;
            unit->buildTime = cell.buildTime;
            unit->fileSize = cell.fileSize;
        } else {
            table.AddAssetBundleName(cell.name, {}, cell.md5, cell.fileSize, cell.buildTime);
        }
    }
}

void ResUpdateRecord::Delete() {
    // Closed first, since some platforms refuse to remove an open file. The list in memory is
    // kept, and a missing file is no error.
    Close();
    std::error_code ec;
    fs::remove(recordFilePath(), ec);
}

void ResUpdateRecord::Close() {
    if (m_RecordFileStream.is_open()) m_RecordFileStream.close();
    m_RecordFileStream.clear();
}

}  // namespace Ostra
