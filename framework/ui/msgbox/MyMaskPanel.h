#pragma once
// A panel whose full-screen background fades in to 80 % opacity in 0.4 s
// when it opens, and back out when it closes, in game time. Template field:
// "bgImage" (a path to a RawImage).
#include <string>

#include "framework/ui/pages/AbstractPanel.h"
#include "platform/scene/Object.h"

namespace Hostrun {
class RawImage;
}

namespace Ostra {

class MyMaskPanel : public AbstractPanel {
public:
    static constexpr float kShownAlpha = 0.8f;
    static constexpr float kFadeTime = 0.4f;

    void Read(const nlohmann::json& fields) override;
    void RemapReferences(const Hostrun::CloneMap& map) override;

    Hostrun::Handle<Hostrun::RawImage> m_BgImage;

protected:
    void OnUIInit() override;
    void OnOpen() override;
    void OnClose() override;

private:
    std::string m_BgImagePath;
};

}  // namespace Ostra
