#pragma once
// The enumerations that guide tables may name: a full type name (namespace
// included, "Ostra.EngineEventID"; a caller in code may write "::", a table
// cannot, since a second ":" ends its parameter text) and a member name
// resolve to the member's integer value, as event triggers and panel commands
// need. The framework's event and panel id enumerations are known from the
// start; a game adds its own (its event ids and UI ids) with Register.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Ostra {

class GuideEnums {
public:
    GuideEnums() = delete;

    using Members = std::vector<std::pair<std::string, int32_t>>;

    // Replaces what was known under that name.
    static void Register(std::string_view fullTypeName, Members members);
    // Every value from `first` to `last` that EnumName names.
    template <class E>
    static Members NamedMembers(E first, E last) {
        Members members;
        for (int32_t v = static_cast<int32_t>(first); v <= static_cast<int32_t>(last); ++v)
            if (std::string_view name = EnumName(static_cast<E>(v)); !name.empty())
                members.emplace_back(std::string(name), v);
        return members;
    }

    // The member's value; null after logging the error when the type or the
    // member is unknown.
    static std::optional<int32_t> Resolve(std::string_view fullTypeName, std::string_view memberName);
};

}  // namespace Ostra
