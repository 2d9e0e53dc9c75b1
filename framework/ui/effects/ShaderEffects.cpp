/*
 * Pushes values into materials, graphics and renderers. The circular reveal only animates a
 * number: FadeIn and FadeOut tween m_Radium, and Step carries it to the material and the image on
 * each frame. The fading list and the clip rectangle work their values out afresh from the scene
 * tree, so nothing carries over between frames. The sorting helper acts once per call, so a later
 * change of the canvas order does not reach effects already added.
 */
#include "framework/ui/effects/ShaderEffects.h"

#include <algorithm>
#include <stdexcept>

#include "platform/assets/BuiltIns.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Scenit.h"
#include "framework/ui/seams/UIRootSeam.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace Ostra {

using Hostrun::Scenit;

// Circular reveal ------------------------------------------------------------------

Hostrun::Material* SwitchAnimShaderEffect::material() const {
    // A template's material goes with its asset.
    if (m_MaterialAsset.get_unchecked() && !m_MaterialAsset) return nullptr;
    // A material given through the setter has no asset handle to check, so it is returned as it is
    // and its owner must keep it alive.
    return m_Material;
}

void SwitchAnimShaderEffect::material(Hostrun::Material* m) {
    // Without this reset, the loss of the former asset would make material() hide the new material
    // too.
    m_MaterialAsset.Reset();
    m_Material = m;
}

void SwitchAnimShaderEffect::InitEnvironment() {
    // The fades call this as well as OnCreated; the flag keeps a later call from resolving the
    // image again.
    if (m_HasInit) return;
    m_HasInit = true;
    Hostrun::Fields::ResolveInto(m_Image, scenit(), m_ImagePath);
    if (!m_Image) m_Image = scenit()->GetBehaviour<Hostrun::RawImage>();
}

void SwitchAnimShaderEffect::Step() {
    Hostrun::Material* m = material();
    if (m) m->SetFloat("_Radium", m_Radium);
    if (Hostrun::RawImage* image = m_Image.get()) image->material = m;
}

void SwitchAnimShaderEffect::OnCreated() {
    InitEnvironment();
    Step();
}

namespace {
// The tween starts from what m_Radium holds, so callers set it first. The lambdas keep a bare
// pointer to the component, and SetTarget is what ties the tween to its life.
Hostrun::Tween TweenRadius(SwitchAnimShaderEffect* e, float to, float duration, std::function<void()> done) {
    Hostrun::Tween t = Hostrun::Tweens::To([e] { return e->m_Radium; }, [e](float v) { e->m_Radium = v; }, to, duration);
    t.SetTarget(e);
    if (done) t.OnComplete(std::move(done));
    return t;
}
}  // namespace

void SwitchAnimShaderEffect::FadeIn(std::function<void()> callBack) {
    InitEnvironment();
    m_Radium = 0.46f;
    TweenRadius(this, -0.1f, m_FadeInDuration, std::move(callBack));
}

void SwitchAnimShaderEffect::FadeOut(std::function<void()> callBack) {
    InitEnvironment();
    m_Radium = -0.1f;
    TweenRadius(this, 0.46f, m_FadeOutDuration, std::move(callBack)).SetEase(Hostrun::Ease::InQuad);
}

void SwitchAnimShaderEffect::Read(const nlohmann::json& j) {
    Hostrun::Fields::Read(j, "image", m_ImagePath);
    std::string path;
    Hostrun::Fields::Read(j, "material", path);
    if (!path.empty()) {
        auto* asset = Hostrun::BuiltIns::Load<MaterialAsset>(path);
        if (!asset) throw std::runtime_error("\"material\": no material at \"" + path + "\"");
        m_MaterialAsset = asset;
        // This points inside the asset, so it is valid only while the asset lives; material()
        // checks the handle before giving it out.
        m_Material = &asset->material;
    }
    Hostrun::Fields::Read(j, "fadeInDuration", m_FadeInDuration);
    Hostrun::Fields::Read(j, "fadeOutDuration", m_FadeOutDuration);
    Hostrun::Fields::Read(j, "radium", m_Radium);
}

void SwitchAnimShaderEffect::RemapReferences(const Hostrun::CloneMap& map) { Hostrun::RemapHandle(m_Image, map); }

// Fading list -------------------------------------------------------------------------

void AlphaGradient::OnCreated() {
    if (!m_Target) m_Target = scenit()->GetBehaviour<Hostrun::Graphic>();
}

void AlphaGradient::OnFrame() {
    Hostrun::Graphic* target = m_Target.get();
    Scenit* parent = scenit()->parent();
    if (!target || !parent) return;
    const float n = static_cast<float>(parent->childCount());
    const float i = static_cast<float>(scenit()->siblingIndex());
    // With 4 siblings and the default m_MaxStep the step is min(0.2, 0.25) = 0.2, giving alphas
    // 0.2, 0.4, 0.6 and 0.8. With 10 it is 0.1, and the first item's 0 is raised to 0.2. n is at
    // least 1, as this scenit is itself a child.
    const float step = std::min(m_MaxStep, 1 / n);
    target->SetAlpha(std::max(0.2f, std::min(1 - step * (n - i), 1.f)));
}

void AlphaGradient::Read(const nlohmann::json& j) { Hostrun::Fields::Read(j, "maxStep", m_MaxStep); }

void AlphaGradient::RemapReferences(const Hostrun::CloneMap& map) { Hostrun::RemapHandle(m_Target, map); }

// Particle clip rectangle --------------------------------------------------------------

void EffectMask::OnFrame() {
    const UIRootRefs root = UIRootSeam::Get();
    Hostrun::RectTransform* canvasRect = root.rootCanvas ? root.rootCanvas->rectTransform() : nullptr;
    Hostrun::RectTransform* own = Hostrun::RectTransform::Of(scenit());
    if (!canvasRect || !own) return;
    const Hostrun::Vec2 screen = Hostrun::RectUtility::WorldToScreenPoint(root.uiCamera, scenit()->position());
    Hostrun::Vec2 local;
    if (!Hostrun::RectUtility::ScreenPointToLocalPointInRectangle(*canvasRect, screen, root.uiCamera, local)) return;
    const Hostrun::Rect r = own->rect();
    // The own rectangle is measured from the scenit's position, which local holds in canvas units.
    // A rectangle at (-50, -20), 100 by 40, with local (200, 300) spans x 150 to 250 and y 280 to
    // 320, written below as 1.5, 2.5, 2.8 and 3.2.
    minX = r.x + local.x;
    minY = r.y + local.y;
    maxX = minX + r.width;
    maxY = minY + r.height;
    for (Hostrun::ParticleSystem* ps : scenit()->GetBehavioursInChildren<Hostrun::ParticleSystem>(false)) {
        auto* renderer = ps->scenit()->GetBehaviour<Hostrun::Renderer>();
        Hostrun::Material* m = renderer ? renderer->material : nullptr;
        if (!m) continue;
        m->SetFloat("_MinX", minX / 100);
        m->SetFloat("_MinY", minY / 100);
        m->SetFloat("_MaxX", maxX / 100);
        m->SetFloat("_MaxY", maxY / 100);
    }
}

// Effects above their canvas --------------------------------------------------------------

int UIEffectHelper::GetLayerOffset(Scenit* parent, int offsetOrder) {
    Hostrun::Canvas* canvas = parent ? Hostrun::Canvas::Of(parent) : nullptr;
    return canvas ? canvas->sortingOrder() + offsetOrder : offsetOrder;
}

void UIEffectHelper::AddUIEffect(Scenit* parent, Scenit* effectRoot, int offsetOrder) {
    if (!parent || !effectRoot) return;
    const int order = GetLayerOffset(parent, offsetOrder);
    effectRoot->SetParent(parent, true);
    // All renderers get the same order, so differences in order among the effect's own renderers
    // are lost.
    for (Hostrun::Renderer* r : effectRoot->GetBehavioursInChildren<Hostrun::Renderer>(true)) r->sortingOrder = order;
}

}  // namespace Ostra
