/*
 * Turns one progress value into image fills or a position. Reading the fields stores paths and
 * numbers, creation resolves the paths to handles and draws once, and each later progress change
 * stores the value and redraws. Both bars share the image list, whose order decides which stretch
 * of the progress an image shows. Handles are looked up at each redraw, so an image that is gone
 * is skipped.
 */
#include "framework/ui/widgets/ProgressBars.h"

#include <algorithm>

#include "platform/scene/Fields.h"
#include "platform/scene/Scenit.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace Ostra {

using Hostrun::Image;

namespace detail {

void BarImages::Resolve(Hostrun::Scenit* bar) {
    // Images already present are kept, so a second call adds no duplicates.
    if (!images.empty()) return;
    if (!paths.empty()) {
        // A path that finds no image still takes a slot with an empty handle. Dropping it would
        // shift the later images onto the wrong shares or steps.
        for (const std::string& path : paths) {
            Hostrun::Scenit* s = Hostrun::Fields::Resolve(bar, path);
            images.emplace_back(s ? s->GetBehaviour<Image>() : nullptr);
        }
        return;
    }
    for (const auto& child : bar->children())
        if (Image* image = child->GetBehaviour<Image>()) images.emplace_back(image);
}

void BarImages::Remap(const Hostrun::CloneMap& map) {
    for (auto& image : images) Hostrun::RemapHandle(image, map);
}

}  // namespace detail

// MultiStepProgressBar ---------------------------------------------------------

void MultiStepProgressBar::progress(float value) {
    m_Progress = std::clamp(value, 0.0f, 1.0f);
    UpdateUI();
}

// Replaces the list without redrawing or measuring new shares; the images show the progress from
// the next UpdateUI on.
void MultiStepProgressBar::targetImages(std::vector<Image*> images) {
    m_TargetImages.images.assign(images.begin(), images.end());
}

void MultiStepProgressBar::UpdateUI() {
    const auto& images = m_TargetImages.images;
    float before = 0;
    for (size_t i = 0; i < images.size() && i < m_Precents.size(); ++i) {
        const float share = m_Precents[i];
        if (Image* image = images[i].get()) {
            // A share of 0 fills all or nothing, never NaN.
            const float fill = share > 0 ? (m_Progress - before) / share : (m_Progress > before ? 1.0f : 0.0f);
            image->SetFillAmount(fill);
        }
        // Added even when the image is missing, so the images after it keep their start. With
        // shares 0.2, 0.3, 0.5 and progress 0.35, the second gets (0.35 - 0.2) / 0.3 = 0.5.
        before += share;
    }
}

// Replaces the shares with one entry for each image, 0 where a rectangle is missing or the bar has
// no width. Images 40, 60 and 100 wide in a bar of 200 give 0.2, 0.3 and 0.5.
void MultiStepProgressBar::InitPrecentData() {
    auto* bar = Hostrun::RectTransform::Of(scenit());
    const float width = bar ? bar->rect().width : 0;
    m_Precents.clear();
    for (const auto& handle : m_TargetImages.images) {
        Image* image = handle.get();
        auto* rect = image ? Hostrun::RectTransform::Of(image->scenit()) : nullptr;
        m_Precents.push_back(rect && width > 0 ? rect->rect().width / width : 0.0f);
    }
}

void MultiStepProgressBar::OnCreated() {
    m_TargetImages.Resolve(scenit());
    // Measured after the images are resolved and before the first draw, which needs the shares. It
    // overwrites any shares read from the fields.
    if (m_AutoBiild) InitPrecentData();
    UpdateUI();
}

void MultiStepProgressBar::Read(const nlohmann::json& fields) {
    Hostrun::Fields::Read(fields, "autoBiild", m_AutoBiild);
    Hostrun::Fields::Read(fields, "targetImages", m_TargetImages.paths);
    Hostrun::Fields::Read(fields, "progress", m_Progress);
    Hostrun::Fields::Read(fields, "precents", m_Precents);
    m_Progress = std::clamp(m_Progress, 0.0f, 1.0f);
}

// StepProgressBar ----------------------------------------------------------------

void StepProgressBar::progress(float value) {
    m_Progress = std::clamp(value, 0.0f, 1.0f);
    UpdateUI();
}

void StepProgressBar::UpdateUI() {
    const auto& images = m_TargetImages.images;
    const float n = static_cast<float>(images.size());
    // With no images the loop never runs, so nothing is divided by 0.
    for (size_t i = 0; i < images.size(); ++i)
        if (Image* image = images[i].get()) image->SetFillAmount((m_Progress - static_cast<float>(i) / n) * n);
}

void StepProgressBar::OnCreated() {
    m_TargetImages.Resolve(scenit());
    UpdateUI();
}

void StepProgressBar::Read(const nlohmann::json& fields) {
    Hostrun::Fields::Read(fields, "targetImages", m_TargetImages.paths);
    Hostrun::Fields::Read(fields, "progress", m_Progress);
    m_Progress = std::clamp(m_Progress, 0.0f, 1.0f);
}

// ProgressPositionSetter -------------------------------------------------------

void ProgressPositionSetter::progress(float value) {
    // Kept unclamped: 1.5 puts the target half a span past the end, -0.5 as far before the start.
    m_Progress = value;
    UpdateUI();
}

void ProgressPositionSetter::UpdateUI() {
    if (Hostrun::Scenit* target = m_Target.get())
        target->SetLocalPosition(m_StartLocalPosition + (m_EndLocalPosition - m_StartLocalPosition) * m_Progress);
}

void ProgressPositionSetter::OnCreated() {
    Hostrun::Fields::ResolveInto(m_Target, scenit(), m_TargetPath);
    UpdateUI();
}

void ProgressPositionSetter::Read(const nlohmann::json& fields) {
    Hostrun::Fields::Read(fields, "progress", m_Progress);
    Hostrun::Fields::Read(fields, "target", m_TargetPath);
    Hostrun::Fields::Read(fields, "startLocalPosition", m_StartLocalPosition);
    Hostrun::Fields::Read(fields, "endLocalPosition", m_EndLocalPosition);
}

}  // namespace Ostra
