/*
 * Turns a scroll view into a strip of pages by working in its normalised scroll position. Init
 * stores the target positions; page steps and the end of a drag choose one of them and hand it to
 * GlideTo, while PageTo jumps there directly. After GlideTo, OnFrame moves the strip frame by
 * frame until the glide's time is up or a new drag takes over. Init has to run first, because the
 * other methods read the positions and the page count it fills in.
 */
#include "game/screens/barracks/PageView.h"

#include <algorithm>
#include <cmath>

#include "framework/core/log/Log.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Scenit.h"
#include "platform/scene/World.h"
#include "platform/ui/RectTransform.h"
#include "platform/widgets/ScrollView.h"

namespace Tambro::Game {

void PageView::Init() {
    m_Rect = scenit()->GetBehaviour<Hostrun::ScrollView>();
    Hostrun::ScrollView* rect = m_Rect.get();
    Hostrun::RectTransform* content = rect ? rect->content() : nullptr;
    Hostrun::RectTransform* view = Hostrun::RectTransform::Of(scenit());
    const int32_t pages = content ? static_cast<int32_t>(content->scenit()->childCount()) : 0;
    const float contentWidth = content ? content->rect().width : 0;
    const float viewWidth = view ? view->rect().width : 0;
    // Pages beyond the first are one view's width apart; a content that fits
    // the view does not scroll at all.
    const float scrollable = contentWidth - viewWidth;
    m_PosList.push_back(0);
    // A position is a share of the width that can scroll, not of the whole content. With a view of
    // 100 and four pages in a content of 400, 300 can scroll, so the pages lie at 0, 1/3, 2/3 and
    // 1. The test on scrollable also keeps the division away from zero.
    for (int32_t i = 1; i < pages - 1; ++i) m_PosList.push_back(scrollable > 0 ? viewWidth * i / scrollable : 0);
    m_PosList.push_back(scrollable > 0 ? 1 : 0);
    m_CurrentPageIndex = 0;
    m_MaxPageNum = pages;
}

float PageView::Position() const {
    Hostrun::ScrollView* rect = m_Rect.get();
    return rect ? rect->horizontalNormalizedPosition() : 0;
}

void PageView::OnFrame() {
    Hostrun::ScrollView* rect = m_Rect.get();
    if (m_IsDrag || m_StopMove || !rect) return;
    m_StartTime += Hostrun::Clock::DeltaTime();
    // t grows with the time since the glide began but is applied to the distance still left. With
    // smooting 2 it reaches 1 after half a second, and that frame lands on the target.
    const float t = std::clamp(m_StartTime * smooting, 0.0f, 1.0f);
    const float from = rect->horizontalNormalizedPosition();
    rect->SetHorizontalNormalizedPosition(from + (m_Targethorizontal - from) * t);
    if (t >= 1) m_StopMove = true;
}

void PageView::GlideTo(int32_t page) {
    if (page < 0 || static_cast<size_t>(page) >= m_PosList.size()) return;
    m_Targethorizontal = m_PosList[static_cast<size_t>(page)];
    // Listeners hear of the new page here, before the strip has moved, not on its arrival.
    SetPageIndex(page);
    m_IsDrag = false;
    m_StartTime = 0;
    m_StopMove = false;
}

bool PageView::PageNext() {
    if (m_CurrentPageIndex >= m_MaxPageNum - 1) return false;
    const int32_t page = std::clamp(m_CurrentPageIndex + 1, 0, m_MaxPageNum - 1);
    GlideTo(page);
    return page == m_MaxPageNum - 1;
}

bool PageView::PageBefore() {
    if (m_CurrentPageIndex <= 0) return false;
    const int32_t page = std::clamp(m_CurrentPageIndex - 1, 0, m_MaxPageNum - 1);
    GlideTo(page);
    return page == 0;
}

void PageView::PageTo(int32_t index) {
    if (index < 0 || static_cast<size_t>(index) >= m_PosList.size()) {
        Ostra::Log::e("页码不存在");
        return;
    }
    if (Hostrun::ScrollView* rect = m_Rect.get())
        rect->SetHorizontalNormalizedPosition(m_PosList[static_cast<size_t>(index)]);
    SetPageIndex(index);
}

void PageView::SetPageIndex(int32_t index) {
    if (index == m_CurrentPageIndex) return;
    index = std::clamp(index, 0, std::max(m_MaxPageNum - 1, 0));
    m_CurrentPageIndex = index;
    OnPageChanged(index > 0, index < m_MaxPageNum - 1);
}

int32_t PageView::NearestPage(const std::vector<float>& positions, float position) {
    int32_t best = 0;
    for (size_t i = 1; i < positions.size(); ++i)
        if (std::fabs(positions[i] - position) < std::fabs(positions[static_cast<size_t>(best)] - position))
            best = static_cast<int32_t>(i);
    return best;
}

void PageView::OnBeginDrag(Hostrun::PointerEventData& /*data*/) {
    if (m_MaxPageNum == 0) return;
    m_IsDrag = true;
    m_StartDragHorizontal = Position();
}

void PageView::OnEndDrag(Hostrun::PointerEventData& /*data*/) {
    if (m_MaxPageNum == 0) return;
    const float position = Position();
    // A drag from 0.3 to 0.4 with sensitivity 2 counts as 0.6. With pages at 0, 1/3, 2/3 and 1
    // that picks page 2, where 0.4 alone would fall back to page 1.
    const float flung = std::clamp(position + (position - m_StartDragHorizontal) * sensitivity, 0.0f, 1.0f);
    GlideTo(NearestPage(m_PosList, flung));
}

void PageView::Read(const nlohmann::json& fields) {
    Hostrun::Fields::Read(fields, "sensitivity", sensitivity);
    Hostrun::Fields::Read(fields, "smooting", smooting);
}

}  // namespace Tambro::Game
