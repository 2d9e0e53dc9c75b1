#pragma once
// A panel class reserved for panels driven by a named script; both hooks are
// empty and nothing opens such a panel. Template field: "luaSciptName".
#include <string>

#include "framework/ui/pages/AbstractPanel.h"
#include "platform/scene/Fields.h"

namespace Ostra {

class LuaPanel : public AbstractPanel {
public:
    const std::string& luaSciptName() const { return m_LuaSciptName; }
    void InitLuaBind() {}
    void Read(const nlohmann::json& fields) override {
        AbstractPanel::Read(fields);
        Hostrun::Fields::Read(fields, "luaSciptName", m_LuaSciptName);
    }

protected:
    void OnUIInit() override {}

private:
    std::string m_LuaSciptName;
};

}  // namespace Ostra
