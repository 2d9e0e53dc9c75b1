/*
 * Collects the regular files of the given folders, names each by its place under "assets/", sorts
 * the names and refuses duplicates, and only then opens the archive through libzip. Bad input is
 * thus refused before an existing archive is touched. Each failing step ends in Fail, which hands
 * the reason to the caller.
 */
#include "tools/pack/Packer.h"

#include <zip.h>

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

namespace Tambro::Tools {

namespace fs = std::filesystem;

namespace {
// Returns false so that a caller can report and leave in one statement; a null `error` drops the
// reason.
bool Fail(std::string* error, std::string what) {
    if (error) *error = std::move(what);
    return false;
}
}  // namespace

bool PackFolder(const std::string& assetsDir, const std::string& outZip, std::string* error) {
    return PackFolders({assetsDir}, outZip, error);
}

bool PackFolders(const std::vector<std::string>& dirs, const std::string& outZip, std::string* error) {
    std::error_code ec;
    std::vector<fs::path> files;
    std::vector<std::string> names;
    for (const std::string& dir : dirs) {
        if (!fs::is_directory(dir, ec)) return Fail(error, "not a folder: " + dir);
        // With the error_code forms a listing error ends the loop instead of throwing, and the
        // check after the loop reports it.
        for (fs::recursive_directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
            if (!it->is_regular_file(ec)) continue;
            files.push_back(it->path());
            names.push_back("assets/" + it->path().lexically_relative(dir).generic_string());
        }
        if (ec) return Fail(error, "cannot list " + dir + ": " + ec.message());
    }
    if (files.empty()) return Fail(error, "nothing to pack in " + (dirs.empty() ? std::string("no folder") : dirs[0]));

    // Sorts indexes, not the lists, so that files[i] and names[i] stay a pair.
    std::vector<size_t> order(files.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return names[a] < names[b]; });
    // Equal names are neighbours after sorting, so comparing each with the one before finds every
    // clash.
    for (size_t i = 1; i < order.size(); ++i)
        if (names[order[i]] == names[order[i - 1]])
            return Fail(error, "two files would be " + names[order[i]] + ": " + files[order[i - 1]].string() +
                                   " and " + files[order[i]].string());

    fs::path out(outZip);
    if (out.has_parent_path()) fs::create_directories(out.parent_path(), ec);
    int code = 0;
    zip_t* zip = zip_open(outZip.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!zip) {
        zip_error_t ze;
        zip_error_init_with_code(&ze, code);
        std::string why = zip_error_strerror(&ze);
        zip_error_fini(&ze);
        return Fail(error, "cannot create " + outZip + ": " + why);
    }
    for (size_t i : order) {
        zip_source_t* src = zip_source_file(zip, files[i].c_str(), 0, -1);
        // A successful add takes over the source; after a failed one it is still ours to free.
        if (!src || zip_file_add(zip, names[i].c_str(), src, ZIP_FL_ENC_UTF_8) < 0) {
            std::string why = zip_strerror(zip);
            if (src) zip_source_free(src);
            zip_discard(zip);
            return Fail(error, "cannot add " + files[i].string() + ": " + why);
        }
    }
    // The files are read and the archive written only now.
    if (zip_close(zip) != 0) {
        // The text belongs to the archive handle, so it is copied before the discard. A failed
        // close leaves the handle open.
        std::string why = zip_strerror(zip);
        zip_discard(zip);
        return Fail(error, "cannot write " + outZip + ": " + why);
    }
    return true;
}

}  // namespace Tambro::Tools
