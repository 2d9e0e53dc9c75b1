#pragma once
// Templates and scenes: scenit trees kept as JSON data.
//
// A ".template" file is one scenit object; a ".scene" file is
// {"roots": [scenit, ...]}. A scenit object:
//   {
//     "name": "Enemy",                  text; the root's defaults to the asset's name
//     "active": true,                   own active flag
//     "layer": 0, "tag": "Untagged",
//     "position": [0, 0, 0],            local, relative to the parent
//     "rotation": [0, 0, 0],            local Euler angles in degrees
//     "scale": [1, 1, 1],
//     "behaviours": [{"type": "Health", "enabled": true, "max": 10}],
//     "children": [scenit, ...]
//   }
// Every member is optional. A behaviour's "type" names a class allowed in
// Registry<Behaviour>; the new behaviour reads its own fields from its object
// (Behaviour::Read). The structure is checked when the file loads; behaviour
// types are looked up when the tree is built.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/assets/Asset.h"

namespace Hostrun {

class Scenit;

namespace detail {
struct TemplateNode;
}

class TemplateAsset final : public Asset {
public:
    // A new tree under `parent` (a root of the active scene when null), with
    // the template's local placement. The tree is built inactive and switched
    // on as a whole, so OnCreated sees it complete. A behaviour whose type is
    // not allowed, or whose Read throws, is logged as an error; the first is
    // left out, the second kept with what it read.
    Scenit* Instantiate(Scenit* parent = nullptr) const;

    // Null with the reason in `error` when the text is not a template.
    static std::unique_ptr<TemplateAsset> Parse(std::string_view json, std::string* error = nullptr);

private:
    std::unique_ptr<Asset> Clone() const override { return std::make_unique<TemplateAsset>(*this); }
    std::shared_ptr<const detail::TemplateNode> root_;
};

class SceneAsset final : public Asset {
public:
    // Builds every root into the active scene, in file order.
    void Build() const;
    size_t rootCount() const { return roots_.size(); }

    static std::unique_ptr<SceneAsset> Parse(std::string_view json, std::string* error = nullptr);

private:
    std::unique_ptr<Asset> Clone() const override { return std::make_unique<SceneAsset>(*this); }
    std::vector<std::shared_ptr<const detail::TemplateNode>> roots_;
};

}  // namespace Hostrun
