/*
 * Copies two colour assets into the module and answers colour queries from those copies, so no
 * loader has to stay alive behind them. The getters turn an absent list or an index past the end
 * into a default colour instead of failing.
 */
#include "game/flow/modules/ColorModule.h"

#include <vector>

#include "framework/core/log/Log.h"
#include "framework/data/resources/ResLoader.h"
#include "game/flow/util/ColorGradientHelper.h"

namespace Tambro::Game {

namespace {

// The copy has to be taken before the loader is recycled, since the asset may be released after
// that. An asset of another type also gives an empty result, but without the log line.
template <class T>
std::optional<T> LoadCopy(const char* name) {
    Ostra::ResLoader* loader = Ostra::ResLoader::Allocate("ColorModule");
    std::optional<T> copy;
    if (Hostrun::Asset* asset = loader->LoadSync(name)) {
        if (auto* typed = dynamic_cast<T*>(asset)) copy = *typed;
    } else {
        Ostra::Log::e("Not Find Color Config.");
    }
    loader->Recycle2Cache();
    return copy;
}

Hostrun::Color At(const std::vector<Hostrun::Color>* list, size_t i) {
    return list && i < list->size() ? (*list)[i] : Hostrun::Color{};
}

}  // namespace

void ColorModule::OnSingletonInit() { Reload(); }

// A failed load clears the earlier copy, so pointers from colorConfig() must not be kept across a
// reload.
void ColorModule::Reload() {
    m_Config = LoadCopy<Ostra::ColorConfig>(kColorConfig);
    m_CustomConfig = LoadCopy<Ostra::CustomColorConfig>(kCustomColorConfig);
}

void ColorModule::Init() { Ostra::Log::i("Init ColorModule."); }

Hostrun::Color ColorModule::GetColor(float percent) const {
    // The gradient helper is never given an empty list.
    if (!m_Config || m_Config->colors.empty()) return {};
    return ColorGradientHelper::CalcualteColor(m_Config->colors, percent < 0 ? 0 : percent);
}

#define TAMBRO_CUSTOM_COLOR(getter, list) \
    Hostrun::Color ColorModule::getter(size_t i) const { return At(m_CustomConfig ? &m_CustomConfig->list : nullptr, i); }
TAMBRO_CUSTOM_COLOR(GetStarColor, StarColors)
TAMBRO_CUSTOM_COLOR(GetBtnColor, BtnColors)
TAMBRO_CUSTOM_COLOR(GetEnergyColor, EnergyColor)
TAMBRO_CUSTOM_COLOR(GetSignPrefabColor, SignPrefabColor)
TAMBRO_CUSTOM_COLOR(GetGradeColor, GradeColor)
TAMBRO_CUSTOM_COLOR(GetTrashColor, TrashColor)
TAMBRO_CUSTOM_COLOR(GetBtnBuyColor, BtnColor)
#undef TAMBRO_CUSTOM_COLOR

}  // namespace Tambro::Game
