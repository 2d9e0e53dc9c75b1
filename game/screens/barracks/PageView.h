#pragma once
// A paged horizontal strip over a scroll view on the same scenit: one page
// per child of the scroll view's content, each page at its own normalised
// position. Page buttons and a drag that ends glide to a page; the glide
// eases from where the strip is toward the page, faster as it goes, and
// ends within 1 / smooting seconds of game time. A drag's end adds its own
// movement times `sensitivity` (a fling) before it picks the nearest page.
//
// What a caller must know: Init measures the content, so call it once the
// pages are in place; a content no wider than the view puts every page at
// position 0. OnPageChanged(canMoveLeft, canMoveRight) follows every change
// of the page. Template field: "sensitivity". Main thread only.
#include <cstdint>
#include <vector>

#include "platform/pointer/PointerEvents.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Object.h"
#include "platform/scene/Signal.h"

namespace Hostrun {
class ScrollView;
}

namespace Tambro::Game {

class PageView : public Hostrun::Behaviour, public Hostrun::IBeginDragHandler, public Hostrun::IEndDragHandler {
public:
    Hostrun::Signal<bool, bool> OnPageChanged;
    float smooting = 1;
    float sensitivity = 0;

    void Init();
    // False at the last (first) page; else glides to the next (previous)
    // page and answers whether that is the last (first).
    bool PageNext();
    bool PageBefore();
    // At once; an index outside the strip is logged and changes nothing.
    void PageTo(int32_t index);
    void SetPageIndex(int32_t index);
    int32_t GetCurPageIndex() const { return m_CurrentPageIndex; }

    const std::vector<float>& posList() const { return m_PosList; }
    int32_t maxPageNum() const { return m_MaxPageNum; }
    float targethorizontal() const { return m_Targethorizontal; }
    bool stopMove() const { return m_StopMove; }
    bool isDrag() const { return m_IsDrag; }

    void OnBeginDrag(Hostrun::PointerEventData& data) override;
    void OnEndDrag(Hostrun::PointerEventData& data) override;
    void OnFrame() override;
    void Read(const nlohmann::json& fields) override;

    // The page whose position is nearest to `position`, the lower on a tie;
    // 0 for no pages.
    static int32_t NearestPage(const std::vector<float>& positions, float position);

private:
    float Position() const;
    void GlideTo(int32_t page);

    Hostrun::Handle<Hostrun::ScrollView> m_Rect;
    float m_Targethorizontal = 0;
    bool m_IsDrag = false;
    std::vector<float> m_PosList;
    int32_t m_CurrentPageIndex = 0;
    int32_t m_MaxPageNum = 0;
    bool m_StopMove = true;
    float m_StartTime = 0;
    float m_StartDragHorizontal = 0;
};

}  // namespace Tambro::Game
