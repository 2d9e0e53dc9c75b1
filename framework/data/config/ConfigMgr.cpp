/*
 * Works out when the application was first opened, whether the install was attributed as
 * non-organic and whether the application is online. The first-open second is settled once in
 * OnSingletonInit and kept in memory, while both flags are looked up again on each call and
 * compared trimmed and lower-cased.
 */
#include "framework/data/config/ConfigMgr.h"

#include <string>

#include "framework/core/parse/Helper.h"
#include "platform/io/StoredSettings.h"
#include "framework/data/tables/TDRemoteConfig.h"
#include "platform/text/Text.h"

namespace Ostra {

namespace {
std::string Normalised(std::string_view text) {
    return Hostrun::Text::AsciiToLower(std::string(Hostrun::Text::Trim(text)));
}
}  // namespace

void ConfigMgr::OnSingletonInit() {
    const std::string stored = Hostrun::StoredSettings::GetString(STARTTIMEKEY);
    if (!stored.empty() && Hostrun::Text::TryParseInt64(stored, m_FirstOpenTimeTicks)) return;
    m_FirstOpenTimeTicks = Helper::GetCurrentTimeSecond();
    Hostrun::StoredSettings::SetString(STARTTIMEKEY, Hostrun::Text::ToString(m_FirstOpenTimeTicks));
}

bool ConfigMgr::isBigBoomOpen() const {
    return Normalised(Hostrun::StoredSettings::GetString("AppsFlyerAttr")) == "non-organic";
}

bool ConfigMgr::isAppOnline() const {
    const auto row = TDRemoteConfigTable::GetData(APPSTATEKEY);
    // A row with another value, an empty one included, gives false.
    return !row || Normalised(row->value()) == "online";
}

}  // namespace Ostra
