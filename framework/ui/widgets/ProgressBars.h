#pragma once
// Progress shown by filled images and by a marker on a line, placed on
// templates. MultiStepProgressBar gives each image its share of the bar
// (shares need not be equal), StepProgressBar splits the bar evenly, and
// ProgressPositionSetter slides a target from a start to an end position.
// What a caller must know: the two bars clamp the progress to 0..1, the
// position setter does not (outside it extrapolates).
//
// Images are listed as paths from the bar's scenit ("targetImages"); without
// any, a bar takes the image on each direct child in order when it is made.
#include <string>
#include <vector>

#include "platform/math/Math.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Object.h"

namespace Hostrun {
class Image;
}

namespace Ostra {

namespace detail {
// The filled images of a bar: listed by path, or its children's.
struct BarImages {
    std::vector<Hostrun::Handle<Hostrun::Image>> images;
    std::vector<std::string> paths;
    void Resolve(Hostrun::Scenit* bar);
    void Remap(const Hostrun::CloneMap& map);
};
}  // namespace detail

// Fields: "autoBiild" (shares from the images' widths over the bar's own
// width when made), "targetImages", "progress", "precents" (the shares).
class MultiStepProgressBar : public Hostrun::Behaviour {
public:
    float progress() const { return m_Progress; }
    void progress(float value);
    const std::vector<Hostrun::Handle<Hostrun::Image>>& targetImages() const { return m_TargetImages.images; }
    void targetImages(std::vector<Hostrun::Image*> images);
    const std::vector<float>& precents() const { return m_Precents; }
    void precents(std::vector<float> shares) { m_Precents = std::move(shares); }

    // Image i fills (progress - shares before it) / its share; images past
    // the last share are left alone.
    void UpdateUI();
    // Shares from the images' rectangle widths over the bar's.
    void InitPrecentData();

    void OnCreated() override;
    void Read(const nlohmann::json& fields) override;
    void RemapReferences(const Hostrun::CloneMap& map) override { m_TargetImages.Remap(map); }

private:
    bool m_AutoBiild = false;
    detail::BarImages m_TargetImages;
    float m_Progress = 0;
    std::vector<float> m_Precents;
};

// Fields: "targetImages", "progress".
class StepProgressBar : public Hostrun::Behaviour {
public:
    float progress() const { return m_Progress; }
    void progress(float value);
    // With n images, image i fills (progress - i / n) * n.
    void UpdateUI();

    void OnCreated() override;
    void Read(const nlohmann::json& fields) override;
    void RemapReferences(const Hostrun::CloneMap& map) override { m_TargetImages.Remap(map); }

private:
    detail::BarImages m_TargetImages;
    float m_Progress = 0;
};

// Fields: "progress", "target" (a path), "startLocalPosition",
// "endLocalPosition".
class ProgressPositionSetter : public Hostrun::Behaviour {
public:
    float progress() const { return m_Progress; }
    void progress(float value);
    void UpdateUI();

    void OnCreated() override;
    void Read(const nlohmann::json& fields) override;
    void RemapReferences(const Hostrun::CloneMap& map) override { Hostrun::RemapHandle(m_Target, map); }

    Hostrun::Handle<Hostrun::Scenit> m_Target;
    Hostrun::Vec3 m_StartLocalPosition, m_EndLocalPosition;

private:
    float m_Progress = 0;
    std::string m_TargetPath;
};

}  // namespace Ostra
