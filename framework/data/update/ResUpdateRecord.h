#pragma once
// The record of one package's bundles already brought up to date, so that an
// interrupted update resumes where it stopped: the file "update_config.bin"
// in the package's folder under the persistent "Res/" folder, one line per
// bundle, "name:md5:fileSize:buildTime" and LF, appended as each finishes.
//
// The file stays open between calls until Close or Delete. Main thread only.
#include <cstdint>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "framework/data/update/ResPackage.h"

namespace Ostra {

class AssetDataTable;

class ResUpdateRecord {
  public:
    struct RecordCell {
        std::string name;
        std::string md5;
        int64_t buildTime = 0;
        int32_t fileSize = 0;
        // Name, md5, file size and build time from the pieces of a line;
        // throws std::runtime_error when the size or the time is no number.
        void SetData(const std::vector<std::string_view>& parts);
        void SetData(std::string name, std::string md5, int32_t fileSize, int64_t buildTime);
    };

    explicit ResUpdateRecord(ResPackage package);

    std::string recordFilePath() const;
    const std::vector<RecordCell>& updateRecordList() const { return m_UpdateRecordList; }

    // Opens the file for reading and writing unless open; a missing file is
    // created only with `create`. Whether a stream is open.
    bool OpenRecordFileStream(bool create);
    // Reads the file into the list when it exists; lines of fewer than four
    // pieces are skipped. Throws std::runtime_error for a line whose size or
    // build time is not a number.
    void Load();
    // Appends and flushes a line (making the file), and adds it to the list.
    void AddRecord(const std::string& name, const std::string& md5, int32_t fileSize,
                   int64_t buildTime);
    // Gives each recorded bundle its recorded md5, size and build time in the
    // table, adding the bundles the table does not know.
    void ModifyAssetDataTable(AssetDataTable& table) const;
    void Delete();
    void Close();

  private:
    std::vector<RecordCell> m_UpdateRecordList;
    std::fstream m_RecordFileStream;
    ResPackage m_Package;
};

}  // namespace Ostra
