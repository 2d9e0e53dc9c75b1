#pragma once
// Replaces "<key>" markers in a text by the texts of registered producers.
// One instance serves one caller at a time: its buffer is reused.
#include <functional>
#include <regex>
#include <string>
#include <string_view>
#include <unordered_map>

namespace Ostra {

class RegexHelper {
public:
    using KeyProcess = std::function<std::string()>;

    // `key` is the whole marker, brackets included ("<name>"). A key already
    // registered keeps its producer, with a warning.
    void RegisterKeyProcess(const std::string& key, KeyProcess process);
    void UnRegisterKeyProcess(const std::string& key);
    void RemoveAllKeyProcess();
    // Every marker found in `rawValue` is replaced, each everywhere at once,
    // in the order found; unknown markers stay.
    std::string ProcessString(std::string_view rawValue);
    // The producer's text, else the key itself.
    std::string Key2Value(const std::string& key) const;

private:
    std::unordered_map<std::string, KeyProcess> m_KeyProcess;
    std::regex m_Regex{"<([^<]*)>"};
    std::string m_Builder;
};

}  // namespace Ostra
