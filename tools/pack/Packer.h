#pragma once
// Builds the game's installed package: every file under a folder, stored in a
// zip archive under "assets/" + its path relative to that folder. Further
// folders (what the build adds, such as the font) merge into the same tree.
#include <string>
#include <vector>

namespace Tambro::Tools {

// Entries go in sorted path order so that the same folder gives the same
// archive. The archive is written beside `outZip` and renamed over it. Answers
// false with the reason in `error` when the folder holds no file or cannot be
// read, or the archive cannot be written.
bool PackFolder(const std::string& assetsDir, const std::string& outZip, std::string* error);
// The same over several folders; a path found in two of them is an error.
bool PackFolders(const std::vector<std::string>& dirs, const std::string& outZip, std::string* error);

}  // namespace Tambro::Tools
