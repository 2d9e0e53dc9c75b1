/*
 * Picks the language number, from the stored setting or else the device, and derives the short
 * code and the prefix that names the language table. CheckLanguageEnvironment makes the choice and
 * SetLang the prefix; SwitchLanguage stores the new number and runs the same check again.
 * OnLanguageChange goes out last, so listeners find number and prefix updated.
 */
#include "framework/data/i18n/I18Mgr.h"

#include <array>

#include "platform/device/Device.h"
#include "framework/core/events/EventSystem.h"
#include "framework/core/log/Log.h"
#include "platform/io/StoredSettings.h"
#include "platform/text/Text.h"

namespace Ostra {

namespace {
// Index = language number. Finnish is "fu" and Norwegian "nn" on purpose:
// the table files carry these names.
constexpr std::array<std::string_view, 43> kCodes = {
    "af", "ar", "eu", "be", "bg", "ca", "zh", "cs", "da", "nl", "en",      "et",      "fo", "fu", "fr",
    "de", "el", "he", "hu", "is", "id", "it", "ja", "ko", "lv", "lt",      "nn",      "pl", "pt", "ro",
    "ru", "sr", "sk", "sl", "es", "sv", "th", "tr", "uk", "vi", "zh_Hans", "tw_Hant", "en",
};
}  // namespace

std::string_view I18Mgr::LanguageCode(int32_t language) {
    // Both ends are checked before the cast to an unsigned index: -1 and 43 give an empty view, 42
    // the last entry, "en".
    return language >= 0 && language < static_cast<int32_t>(kCodes.size()) ? kCodes[static_cast<size_t>(language)]
                                                                           : std::string_view{};
}

void I18Mgr::Init() {
    CheckLanguageEnvironment();
    Log::i("Init[I18Mgr]");
}

void I18Mgr::CheckLanguageEnvironment() {
    int32_t language = Hostrun::StoredSettings::GetInt(LAN_KEY, -1);
    if (language < 0) language = static_cast<int32_t>(Hostrun::Device::systemLanguage());
    m_Language = language;
    // Entry 42 of the table would give "en" as well, but language() would then report 42 instead
    // of 10.
    if (language == kUnknown) {
        m_Language = kEnglish;
        SetLang("en");
        return;
    }
    std::string_view code = LanguageCode(language);
    if (!code.empty()) SetLang(code);
}

void I18Mgr::SwitchLanguage(int32_t language) {
    if (language == m_Language) return;
    m_Language = language;
    // Must come before the check, which reads the setting back and would otherwise pick the old
    // number again.
    Hostrun::StoredSettings::SetInt(LAN_KEY, language);
    CheckLanguageEnvironment();
    EventSystem::S().Send(EngineEventID::OnLanguageChange);
}

void I18Mgr::SetLang(std::string_view lan) {
    size_t cut = lan.find('_');
    if (cut != std::string_view::npos && cut > 0) lan = lan.substr(0, cut);
    m_LanguagePrefix = Hostrun::Text::AsciiToLower(std::string(lan));
}

std::string I18Mgr::GetLangShortString() {
    if (m_Language == kUnknown) {
        m_Language = kEnglish;
        return "en";
    }
    std::string_view code = LanguageCode(m_Language);
    return code.empty() ? "Unknown" : std::string(code);
}

}  // namespace Ostra
