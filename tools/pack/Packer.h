#pragma once
// Builds the game's installed package: every file under a folder, stored in a
// zip archive under "assets/" + its path relative to that folder.
#include <string>

namespace Tambro::Tools {

// Entries go in sorted path order so that the same folder gives the same
// archive. The archive is written beside `outZip` and renamed over it. Answers
// false with the reason in `error` when the folder holds no file or cannot be
// read, or the archive cannot be written.
bool PackFolder(const std::string& assetsDir, const std::string& outZip, std::string* error);

}  // namespace Tambro::Tools
