/*
 * Looks up enumeration members by text in one table shared by the whole process. Registration and
 * lookup both normalise the type name, so either spelling of the namespace separator reaches the
 * same entry. Member names are compared exactly as given.
 */
#include "framework/guide/params/GuideEnums.h"

#include <map>

#include "framework/core/events/EventId.h"
#include "framework/core/log/Log.h"
#include "framework/ui/panels/UIID.h"

namespace Ostra {

namespace {

// Turns each "::" into a dot and leaves a single colon alone: "Ostra::SDKUI" becomes
// "Ostra.SDKUI".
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

template <size_t N>
GuideEnums::Members UIMembers(const UIIDName (&names)[N]) {
    GuideEnums::Members members;
    for (const UIIDName& m : names) members.emplace_back(std::string(m.name), m.value);
    return members;
}

// Filled on first use, so a Register call made during static initialisation still finds the
// built-in entries in place.
std::map<std::string, GuideEnums::Members, std::less<>>& Known() {
    static std::map<std::string, GuideEnums::Members, std::less<>> known = [] {
        std::map<std::string, GuideEnums::Members, std::less<>> m;
        m["Ostra.EngineEventID"] =
            GuideEnums::NamedMembers(EngineEventID::EngineEventIDMin, EngineEventID::OnRewardAdsSuccess);
        m["Ostra.SDKEventID"] = GuideEnums::NamedMembers(SDKEventID::SDKEventIDMin, SDKEventID::OnRefreshTessalyData);
        m["Ostra.EngineUI"] = UIMembers(kEngineUINames);
        m["Ostra.SDKUI"] = UIMembers(kSDKUINames);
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
    // A linear search in list order, so of two members with the same name the first one wins.
    for (const auto& [name, value] : type->second)
        if (name == memberName) return value;
    // The error shows the type name as the caller wrote it, not the normalised form.
    Log::e("Requested value '" + std::string(memberName) + "' was not found in " + std::string(fullTypeName));
    return std::nullopt;
}

}  // namespace Ostra
