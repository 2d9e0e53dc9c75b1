#include "params/GuideEnums.h"

#include <map>

#include "events/EventId.h"
#include "log/Log.h"
#include "panels/UIID.h"

namespace Ostra {

namespace {

std::string Normalised(std::string_view name) {
    std::string out;
    for (size_t i = 0; i < name.size(); ++i) {
        if (name[i] == ':' && i + 1 < name.size() && name[i + 1] == ':') {
            out += '.';
            ++i;
        } else {
            out += name[i];
        }
    }
    return out;
}

GuideEnums::Members UIMembers(std::initializer_list<std::pair<const char*, int32_t>> list) {
    GuideEnums::Members members;
    for (auto& [name, value] : list) members.emplace_back(name, value);
    return members;
}

std::map<std::string, GuideEnums::Members, std::less<>>& Known() {
    static std::map<std::string, GuideEnums::Members, std::less<>> known = [] {
        std::map<std::string, GuideEnums::Members, std::less<>> m;
        m["Ostra.EngineEventID"] =
            GuideEnums::NamedMembers(EngineEventID::EngineEventIDMin, EngineEventID::OnRewardAdsSuccess);
        m["Ostra.SDKEventID"] = GuideEnums::NamedMembers(SDKEventID::SDKEventIDMin, SDKEventID::OnRefreshTessalyData);
        m["Ostra.EngineUI"] = UIMembers({{"Engine", 100000},
                                         {"FloatMessagePanel", 100001},
                                         {"LightMessagePanel", 100002},
                                         {"MsgBoxPanel", 100003},
                                         {"TransitionPanel", 100004},
                                         {"HighlightMaskPanel", 100005},
                                         {"GuideHandPanel", 100006},
                                         {"GuidePanel", 100007},
                                         {"MaskPanel", 100008},
                                         {"ColorFadeTransition", 100009},
                                         {"ExitPanel", 100010},
                                         {"RatePanel", 100011}});
        m["Ostra.SDKUI"] = UIMembers({{"MIN", 200000},
                                      {"AdTestPanel", 200001},
                                      {"FBTestPanel", 200002},
                                      {"NativeBannerTestPanel", 200003},
                                      {"AdDisplayer", 200004},
                                      {"NativeAdPanel", 200005},
                                      {"FBLoginPanel", 200006},
                                      {"FBLogoutPanel", 200007},
                                      {"FBPlayerInfoPanel", 200008},
                                      {"FBRankPanel", 200009},
                                      {"CrossExtensionPanel", 200010},
                                      {"NativeAdHandlerPanel", 200011},
                                      {"PromotePanel", 200013},
                                      {"VideoADPanel", 200014}});
        return m;
    }();
    return known;
}

}  // namespace

void GuideEnums::Register(std::string_view fullTypeName, Members members) {
    Known()[Normalised(fullTypeName)] = std::move(members);
}

std::optional<int32_t> GuideEnums::Resolve(std::string_view fullTypeName, std::string_view memberName) {
    const auto& known = Known();
    auto type = known.find(Normalised(fullTypeName));
    if (type == known.end()) {
        Log::e("Not Find Enum Type:" + std::string(fullTypeName));
        return std::nullopt;
    }
    for (const auto& [name, value] : type->second)
        if (name == memberName) return value;
    Log::e("Requested value '" + std::string(memberName) + "' was not found in " + std::string(fullTypeName));
    return std::nullopt;
}

}  // namespace Ostra
