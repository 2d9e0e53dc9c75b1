/*
 * Shows one of two texts, picked by an enum from the template, and closes when its button is
 * pressed. Read stores paths, OnUIInit turns them into handles, and OnPanelOpen uses the handles,
 * so the three must run in that order.
 */
#include "game/flow/panels/PrivacyPanel.h"

#include "platform/scene/Fields.h"
#include "platform/widgets/Button.h"

namespace Tambro::Game {

void PrivacyPanel::OnUIInit() {
    Hostrun::Fields::ResolveInto(m_BtnOk, scenit(), m_BtnOkPath);
    Hostrun::Fields::ResolveInto(m_TarnwellPlayText, scenit(), m_TarnwellPlayTextPath);
    Hostrun::Fields::ResolveInto(m_DunmereText, scenit(), m_DunmereTextPath);
    if (Hostrun::Button* ok = m_BtnOk.get())
        ok->onClick.Add(Hostrun::Guarded(this, [](PrivacyPanel& panel) { panel.CloseSelfPanel(); }));
}

void PrivacyPanel::OnPanelOpen(std::span<const Hostrun::Boxed> /*args*/) {
    const bool dunmere = m_PrivacyType == PrivacyType::Dunmere;
    // Both texts are set on each opening, so exactly one shows whatever state the template gave
    // them. A path that resolved to nothing is skipped.
    if (Hostrun::Scenit* text = m_DunmereText.get()) text->SetActive(dunmere);
    if (Hostrun::Scenit* text = m_TarnwellPlayText.get()) text->SetActive(!dunmere);
}

void PrivacyPanel::Read(const nlohmann::json& fields) {
    AbstractPanel::Read(fields);
    Hostrun::Fields::Read(fields, "btnOk", m_BtnOkPath);
    Hostrun::Fields::Read(fields, "tarnwellPlayText", m_TarnwellPlayTextPath);
    Hostrun::Fields::Read(fields, "dunmereText", m_DunmereTextPath);
    Hostrun::Fields::ReadEnum(fields, "privacyType", m_PrivacyType,
                              {{"TarnwellPlay", PrivacyType::TarnwellPlay}, {"Dunmere", PrivacyType::Dunmere}});
}

// A newly added handle field needs a line here too.
void PrivacyPanel::RemapReferences(const Hostrun::CloneMap& map) {
    Hostrun::RemapHandle(m_BtnOk, map);
    Hostrun::RemapHandle(m_TarnwellPlayText, map);
    Hostrun::RemapHandle(m_DunmereText, map);
}

}  // namespace Tambro::Game
