#include "framework/ui/lists/ScrollRectHelpers.h"

#include "framework/ui/lists/LoopScrollRect.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Scenit.h"
#include "platform/text/Text.h"
#include "framework/ui/tween/GlissaExtend.h"

namespace Ostra {

using Hostrun::ScrollView;
using Hostrun::Vec2;

namespace Fields = Hostrun::Fields;

namespace {
constexpr float kSnapSeconds = 0.25f;
}  // namespace

// ScrollRectAutoAdjustPosition -------------------------------------------------

void ScrollRectAutoAdjustPosition::OnCreated() {
    if (!m_ScrollRect) m_ScrollRect = scenit()->GetBehaviour<ScrollView>();
    if (m_Count != 0) EnableAutoAdjust(m_Count);
}

void ScrollRectAutoAdjustPosition::EnableAutoAdjust(int count) {
    m_Count = count;
    // One step over fewer than two positions is no step at all.
    m_CellPrecent = count >= 2 ? 1.f / static_cast<float>(count - 1) : 0;
}

float ScrollRectAutoAdjustPosition::AlongAxis() const {
    ScrollView* scroll = m_ScrollRect.get();
    if (!scroll) return 0;
    if (m_Layout == Layout::Vertical) return scroll->verticalNormalizedPosition();
    if (m_Layout == Layout::Horizontal) return scroll->horizontalNormalizedPosition();
    return 0;
}

void ScrollRectAutoAdjustPosition::Move2Target(float percent) {
    ScrollView* scroll = m_ScrollRect.get();
    if (!scroll || m_Count < 2) return;
    float k = Hostrun::Text::RoundHalfEven(Hostrun::Clamp01(percent) * static_cast<float>(m_Count - 1));
    float target = m_CellPrecent * k;
    if (m_Layout == Layout::Vertical) m_AdjustTween = GlissaExtend::DoScrollVertical(scroll, target, kSnapSeconds);
    if (m_Layout == Layout::Horizontal) m_AdjustTween = GlissaExtend::DoScrollHorizontal(scroll, target, kSnapSeconds);
}

void ScrollRectAutoAdjustPosition::Move2Next() { Move2Target(AlongAxis() + m_CellPrecent); }
void ScrollRectAutoAdjustPosition::Move2Pre() { Move2Target(AlongAxis() - m_CellPrecent); }

void ScrollRectAutoAdjustPosition::OnBeginDrag(Hostrun::PointerEventData& data) {
    m_AdjustTween.Kill();
    m_AdjustTween = {};
    m_BeginPosition = data.position;
}

void ScrollRectAutoAdjustPosition::OnEndDrag(Hostrun::PointerEventData& data) {
    if (m_Layout == Layout::Vertical) Move2Target(AlongAxis() + (m_BeginPosition.y - data.position.y) * 0.001f);
    if (m_Layout == Layout::Horizontal) Move2Target(AlongAxis() + (m_BeginPosition.x - data.position.x) * 0.002f);
}

void ScrollRectAutoAdjustPosition::Read(const nlohmann::json& j) {
    Fields::ReadEnum(j, "layout", m_Layout, {{"Vertical", Layout::Vertical}, {"Horizontal", Layout::Horizontal}});
    Fields::Read(j, "count", m_Count);
}

void ScrollRectAutoAdjustPosition::RemapReferences(const Hostrun::CloneMap& map) {
    Hostrun::RemapHandle(m_ScrollRect, map);
}

// ScrollRectProtect ------------------------------------------------------------

void ScrollRectProtect::OnCreated() {
    if (!m_Rect) m_Rect = scenit()->GetBehaviour<ScrollView>();
}

void ScrollRectProtect::OnFrame() {
    ScrollView* scroll = m_Rect.get();
    if (!scroll) return;
    Vec2 p = scroll->normalizedPosition();
    if (p.x >= 0 && p.x <= 1 && p.y >= 0 && p.y <= 1) return;
    scroll->SetNormalizedPosition(Vec2{Hostrun::Clamp01(p.x), Hostrun::Clamp01(p.y)});
}

// InitOnStart ------------------------------------------------------------------

void InitOnStart::OnFirstRun() {
    if (auto* loop = scenit()->GetBehaviour<LoopScrollRect>()) loop->RefillCells(0);
}

}  // namespace Ostra
