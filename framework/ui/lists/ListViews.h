#pragma once
// The three layouts of the recycling list view (IUListView.h): a grid of
// equal cells, one row or column of equal cells, and one row or column of
// cells whose sizes the item view reports one by one. Positions are from the
// content's centre; the content hangs from the scroll view's top left.
//
// Deviation, on purpose: in a horizontal simple list `Top` places the items
// against the content's top edge and `Bottom` against its bottom edge. The
// layout formula these lists come with gives `Bottom` the positive offset, as
// for a y that grows downwards; here y grows upwards, so taken as written it
// would put "Bottom" items at the top. The names keep what a template's author
// sees.
#include "framework/ui/lists/IUListView.h"

namespace Ostra {

// Items fill rows (vertical) or columns (horizontal) of `numPerRow` or
// `numPerColumn` equal cells.
class UGridListView : public IUListView {
public:
    // Items per row and per column wanted; 0 or less: as many as fit.
    int m_MaxRow = 0;
    int m_MaxCol = 0;

    int numPerRow() const { return m_NumPerRow; }
    int numPerColumn() const { return m_NumPerColumn; }
    Hostrun::Vec2 itemSize() const { return m_ItemSize; }

    int GetMaxShowItemNum() override;
    Hostrun::Vec2 GetContentSize() override;
    Hostrun::Vec2 GetItemAnchorPos(int index) override;
    int GetStartIndex() override;
    Hostrun::Scenit* GetItemScenit(Hostrun::RectTransform* parent, int index) override;
    void HideNonuseableItems() override;
    Hostrun::Vec2 GetItemSize(int) override { return m_ItemSize; }
    // Fields: "maxRow", "maxCol", and the base's.
    void Read(const nlohmann::json& fields) override;

protected:
    // Logs "ScrollRect size is too small to contain even one item" when a
    // row or column holds none (and goes on).
    void Init() override;

private:
    int m_NumPerRow = 0, m_NumPerColumn = 0;
    Hostrun::Vec2 m_ItemSize;
};

// One row or column of equal cells, placed across by `alignment`.
class USimpleListView : public IUListView {
public:
    Alignment alignment = Alignment::Mid;

    Hostrun::Vec2 itemSize() const { return m_ItemSize; }

    int GetMaxShowItemNum() override;
    Hostrun::Vec2 GetContentSize() override;
    Hostrun::Vec2 GetItemAnchorPos(int index) override;
    int GetStartIndex() override;
    Hostrun::Scenit* GetItemScenit(Hostrun::RectTransform* parent, int index) override;
    void HideNonuseableItems() override;
    Hostrun::Vec2 GetItemSize(int) override { return m_ItemSize; }
    // Fields: "alignment" ("Left", "Mid", "Right", "Top", "Bottom"), and the base's.
    void Read(const nlohmann::json& fields) override;

protected:
    void Init() override;
    // Centred content smaller than the view shrinks the viewport to it.
    void AdjustViewportSize(Hostrun::Vec2 contentSize) override;

private:
    Hostrun::Vec2 m_ItemSize;
};

// One row or column whose item sizes come from the template's item view
// (GetItemSize(index)); padding is not used.
class USimpleDiffSizeListView : public IUListView {
public:
    Alignment alignment = Alignment::Mid;

    int GetMaxShowItemNum() override;
    Hostrun::Vec2 GetContentSize() override;
    Hostrun::Vec2 GetItemAnchorPos(int index) override;
    int GetStartIndex() override;
    Hostrun::Scenit* GetItemScenit(Hostrun::RectTransform* parent, int index) override;
    void HideNonuseableItems() override;
    Hostrun::Vec2 GetItemSize(int index) override;
    // Fields: "alignment", and the base's.
    void Read(const nlohmann::json& fields) override;

protected:
    void Init() override;

private:
    Hostrun::Handle<IUListItemView> m_ItemView;
};

}  // namespace Ostra
