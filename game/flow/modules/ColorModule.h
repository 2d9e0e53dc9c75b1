#pragma once
// The game's colour lists, loaded once when the singleton is made (the start's
// module step makes it through Init): copies of the configuration assets
// "Config/ColorConfig" and "Config/CustomColorConfig". A missing asset logs
// "Not Find Color Config." and leaves its list absent; the getters then
// answer transparent black. Nothing in the game reads them yet.
#include <cstddef>
#include <optional>

#include "framework/core/app/Singleton.h"
#include "framework/ui/effects/ColorConfig.h"
#include "platform/math/Color.h"

namespace Tambro::Game {

class ColorModule : public Ostra::TSingleton<ColorModule> {
public:
    // Resource names of the two assets.
    static constexpr const char* kColorConfig = "Resources/Config/ColorConfig";
    static constexpr const char* kCustomColorConfig = "Resources/Config/CustomColorConfig";

    // "Init ColorModule."
    void Init();
    void OnSingletonInit() override;

    const Ostra::ColorConfig* colorConfig() const { return m_Config ? &*m_Config : nullptr; }
    const Ostra::CustomColorConfig* customColorConfig() const { return m_CustomConfig ? &*m_CustomConfig : nullptr; }
    // Along the gradient of `colors`, percent 0 to 1.
    Hostrun::Color GetColor(float percent) const;
    Hostrun::Color GetStarColor(size_t i) const;
    Hostrun::Color GetBtnColor(size_t i) const;
    Hostrun::Color GetEnergyColor(size_t i) const;
    Hostrun::Color GetSignPrefabColor(size_t i) const;
    Hostrun::Color GetGradeColor(size_t i) const;
    Hostrun::Color GetTrashColor(size_t i) const;
    Hostrun::Color GetBtnBuyColor(size_t i) const;

    // Tests: load both again.
    void Reload();

private:
    std::optional<Ostra::ColorConfig> m_Config;
    std::optional<Ostra::CustomColorConfig> m_CustomConfig;
};

}  // namespace Tambro::Game
