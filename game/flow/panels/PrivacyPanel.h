#pragma once
// The privacy notice: one of two publishers' texts and an OK button that
// closes it. Nothing registers or opens it.
//
// Template fields: "btnOk" (path to a Button), "privacyType" ("TarnwellPlay"
// or "Dunmere"), "tarnwellPlayText" and "dunmereText" (paths to the texts).
#include <cstdint>
#include <span>
#include <string>

#include "framework/ui/pages/AbstractPanel.h"
#include "platform/scene/Object.h"

namespace Hostrun {
class Button;
}

namespace Tambro::Game {

enum class PrivacyType : int32_t { TarnwellPlay = 0, Dunmere = 1 };

class PrivacyPanel : public Ostra::AbstractPanel {
public:
    PrivacyType privacyType() const { return m_PrivacyType; }
    void Read(const nlohmann::json& fields) override;
    void RemapReferences(const Hostrun::CloneMap& map) override;

protected:
    void OnUIInit() override;
    void OnPanelOpen(std::span<const Hostrun::Boxed> args) override;

private:
    Hostrun::Handle<Hostrun::Button> m_BtnOk;
    Hostrun::Handle<Hostrun::Scenit> m_TarnwellPlayText, m_DunmereText;
    std::string m_BtnOkPath, m_TarnwellPlayTextPath, m_DunmereTextPath;
    PrivacyType m_PrivacyType = PrivacyType::TarnwellPlay;
};

}  // namespace Tambro::Game
