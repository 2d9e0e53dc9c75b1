#pragma once
// File operations that keep what the player cares about intact.
#include <optional>
#include <string>
#include <string_view>

namespace Hostrun::Files {

// The whole file, or nothing when it cannot be read.
std::optional<std::string> Read(const std::string& path);
// Writes a temporary file beside `path`, flushes it to disk and renames it over
// `path`, so that a crash or a full disk leaves the old file whole. Creates
// missing folders. On failure answers false with the reason in `error`.
bool WriteAtomic(const std::string& path, std::string_view data, std::string* error = nullptr);
// Moves an unreadable file aside as `path` + ".corrupt" (replacing an older
// one) so that nothing overwrites it; answers the new path, empty on failure.
std::string MoveAside(const std::string& path);

}  // namespace Hostrun::Files
