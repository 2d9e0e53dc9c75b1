#pragma once
// The language of the texts: the player's stored choice ("lan_key"), else the
// device's system language, as a number of the engine's system-language
// numbering (Hostrun::SystemLanguage), a short code and a lower-case prefix
// that names the language table ("language_<prefix>"). Main thread only.
//
// AbstractApplicationMgr::StartApp runs Init before the start steps once the
// data library's start sequence has installed it (start/DataLibrary.h).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "framework/core/app/Singleton.h"

namespace Ostra {

class I18Mgr : public TSingleton<I18Mgr> {
public:
    // Stored setting: the language number chosen by SwitchLanguage; -1 when
    // none was chosen.
    static constexpr std::string_view LAN_KEY = "lan_key";
    static constexpr int32_t kEnglish = 10;
    static constexpr int32_t kUnknown = 42;

    // CheckLanguageEnvironment, then "Init[I18Mgr]".
    void Init();
    // Unknown becomes English ("en"); a number outside the table keeps the
    // number and leaves the prefix as it was.
    void CheckLanguageEnvironment();
    // A different number: stored, applied and OnLanguageChange sent once. The
    // current number does nothing.
    void SwitchLanguage(int32_t language);
    // Prefix = `lan` up to its first "_" (unless that comes first), lower case.
    void SetLang(std::string_view lan);
    // The code of the current language; "Unknown" outside the table.
    std::string GetLangShortString();

    int32_t language() const { return m_Language; }
    // Absent until Init.
    const std::optional<std::string>& langugePrefix() const { return m_LanguagePrefix; }

    // The code of a language number ("fu" for Finnish, "zh_Hans"); empty
    // outside the table.
    static std::string_view LanguageCode(int32_t language);

private:
    int32_t m_Language = kUnknown;
    std::optional<std::string> m_LanguagePrefix;
};

}  // namespace Ostra
