#pragma once
// What the SDK stand-ins share: the parameter maps the SDKs take (texts, or
// values of any kind, in the order they were filled) and the journal in
// which each stand-in writes one line per call it was asked, so that a test
// compares what crossed as text:
//
//   "Track new_device {#first_check_id=device-1}"
//
// Safe from any thread.
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/ordered_map.hpp>

#include "platform/scene/Boxed.h"

namespace Hostrun {

using SdkTextMap = nlohmann::ordered_map<std::string, std::string>;
using SdkValueMap = nlohmann::ordered_map<std::string, Boxed>;

// "{a=1,b=x}", values by their invariant text; "{}" when empty.
std::string MapText(const SdkTextMap& map);
std::string MapText(const SdkValueMap& map);

class SdkJournal {
  public:
    void Record(std::string line);
    std::vector<std::string> Lines() const;
    // The lines that start with `prefix` (a call's name and a blank).
    std::vector<std::string> Lines(std::string_view prefix) const;
    void Clear();

  private:
    mutable std::mutex mutex_;
    std::vector<std::string> lines_;
};

}  // namespace Hostrun
