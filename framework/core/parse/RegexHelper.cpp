/*
 * Finds markers in the raw text, asks the producer registered for each one, and replaces them in a
 * buffer that starts as a copy of that text.
 */
#include "framework/core/parse/RegexHelper.h"

#include "framework/core/log/Log.h"

namespace Ostra {

void RegexHelper::RegisterKeyProcess(const std::string& key, KeyProcess process) {
    if (!m_KeyProcess.emplace(key, std::move(process)).second) Log::w("Already Register Key Process:" + key);
}

void RegexHelper::UnRegisterKeyProcess(const std::string& key) { m_KeyProcess.erase(key); }

void RegexHelper::RemoveAllKeyProcess() { m_KeyProcess.clear(); }

std::string RegexHelper::Key2Value(const std::string& key) const {
    auto it = m_KeyProcess.find(key);
    // An empty std::function counts as unregistered, since calling it would throw.
    if (it == m_KeyProcess.end() || !it->second) return key;
    return it->second();
}

std::string RegexHelper::ProcessString(std::string_view rawValue) {
    m_Builder.assign(rawValue);
    using Iter = std::regex_iterator<std::string_view::const_iterator>;
    for (Iter m(rawValue.begin(), rawValue.end(), m_Regex), end; m != end; ++m) {
        const std::string marker = m->str();
        const std::string value = Key2Value(marker);
        if (value == marker) continue;
        // Moving on by the value's length skips the inserted text; a value containing its own
        // marker would otherwise be replaced forever.
        for (size_t at = 0; (at = m_Builder.find(marker, at)) != std::string::npos; at += value.size())
            m_Builder.replace(at, marker.size(), value);
    }
    return m_Builder;
}

}  // namespace Ostra
