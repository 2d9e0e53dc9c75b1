#pragma once
// Test support: writes small zip files with libzip so tests can build the
// archives they read. Not for the program itself.
#include <zip.h>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace Hostrun::Testing {

struct ZipItem {
    std::string name;  // a name ending with '/' is a folder entry
    std::string data;
    bool store = false;  // true: kept uncompressed, so its bytes appear as they are
};

inline void WriteZip(const std::string& path, const std::vector<ZipItem>& items) {
    int code = 0;
    zip_t* zip = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!zip) throw std::runtime_error("cannot create " + path);
    for (const ZipItem& item : items) {
        zip_int64_t at;
        if (!item.name.empty() && item.name.back() == '/') {
            at = zip_dir_add(zip, item.name.c_str(), ZIP_FL_ENC_UTF_8);
        } else {
            zip_source_t* src = zip_source_buffer(zip, item.data.data(), item.data.size(), 0);
            at = src ? zip_file_add(zip, item.name.c_str(), src, ZIP_FL_ENC_UTF_8) : -1;
            if (at < 0 && src) zip_source_free(src);
            if (at >= 0 && item.store) zip_set_file_compression(zip, static_cast<zip_uint64_t>(at), ZIP_CM_STORE, 0);
        }
        if (at < 0) {
            zip_discard(zip);
            throw std::runtime_error("cannot add " + item.name + " to " + path);
        }
    }
    // The buffers are read here, so `items` must live until now.
    if (zip_close(zip) != 0) {
        zip_discard(zip);
        throw std::runtime_error("cannot write " + path);
    }
}

}  // namespace Hostrun::Testing
