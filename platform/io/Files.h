#pragma once
// File operations that keep what the player cares about intact.
#include <optional>
#include <string>
#include <string_view>

namespace Hostrun::Files {

// The whole file, or nothing when it cannot be read.
std::optional<std::string> Read(const std::string& path);
// Writes a temporary file beside `path` (`path` + ".tmp" + up to six digits),
// flushes it to disk and renames it over `path`, so that a crash or a full
// disk leaves the old file whole. Creates missing folders. First removes the
// stale temporaries of `path`. On failure answers false with the reason in
// `error`.
bool WriteAtomic(const std::string& path, std::string_view data, std::string* error = nullptr);
// Removes what interrupted writes of `path` left: regular files named exactly
// as WriteAtomic names its temporaries that no writer holds any more (a
// writer locks its temporary until the rename). Nothing else is touched.
// Answers how many went. Call it where the file is loaded.
int RemoveStaleTemporaries(const std::string& path);

// How many names MoveAside tries: ".corrupt", then ".corrupt.1" and on.
inline constexpr int kAsideNames = 1000;
// Moves a damaged file aside under the first free name of `path` +
// ".corrupt", ".corrupt.1", ... so that nothing overwrites it, and replaces
// nothing already there. Answers the new path; empty when the file could not
// be moved (no free name, or the move failed): it is then where it was.
std::string MoveAside(const std::string& path);

}  // namespace Hostrun::Files
