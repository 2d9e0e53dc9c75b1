#pragma once
// Where the program keeps its files.
//
// Persistent data: $HOSTRUN_DATA_DIR, else $XDG_DATA_HOME/<game>, else
// ~/.local/share/<game>; the command-line option --data-dir=<folder> wins over
// all of them. Installed data is the package (a zip file built from assets/),
// given by --package=<file> or $HOSTRUN_PACKAGE.
#include <string>
#include <string_view>

namespace Hostrun::Paths {

// Reads the environment and the command line; call once at start-up.
void Init(std::string_view gameName, int argc = 0, const char* const* argv = nullptr);

// No trailing slash. Created on first use. Copies, since another thread may
// set them meanwhile.
std::string PersistentData();
void SetPersistentData(std::string folder);

// The installed package file (a zip archive); may not exist.
std::string PackageFile();
void SetPackageFile(std::string file);

// A relative path that stays inside the folder it is joined to: not empty,
// not absolute and without a ".." segment.
bool IsConfined(std::string_view path);

}  // namespace Hostrun::Paths
