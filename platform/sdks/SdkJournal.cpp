/*
 * Writes parameter maps as text and keeps the journal lines in the order they were recorded. Both
 * readers return copies made under the lock, so a caller can go through them while other threads
 * record.
 */
#include "platform/sdks/SdkJournal.h"

namespace Hostrun {

namespace {
template <class Map, class Text>
std::string Joined(const Map& map, Text text) {
    std::string out = "{";
    for (const auto& [key, value] : map) {
        // Longer than the opening brace means a pair is already written, so a comma is due.
        if (out.size() > 1) out += ',';
        out += key;
        out += '=';
        out += text(value);
    }
    return out + "}";
}
}  // namespace

std::string MapText(const SdkTextMap& map) {
    return Joined(map, [](const std::string& v) { return v; });
}

std::string MapText(const SdkValueMap& map) {
    return Joined(map, [](const Boxed& v) { return v.ToString(); });
}

void SdkJournal::Record(std::string line) {
    std::lock_guard lock(mutex_);
    lines_.push_back(std::move(line));
}

std::vector<std::string> SdkJournal::Lines() const {
    std::lock_guard lock(mutex_);
    return lines_;
}

std::vector<std::string> SdkJournal::Lines(std::string_view prefix) const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> out;
    // The blank in the prefix matters: "UserSet " leaves out "UserSetOnce {...}", while "UserSet"
    // matches both.
    for (const std::string& line : lines_)
        if (std::string_view(line).starts_with(prefix)) out.push_back(line);
    return out;
}

void SdkJournal::Clear() {
    std::lock_guard lock(mutex_);
    lines_.clear();
}

}  // namespace Hostrun
