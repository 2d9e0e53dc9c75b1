/*
 * Turns JSON text into scenit trees in two stages. Parsing checks the structure and fills plain
 * TemplateNode trees, throwing on the first mistake, which the Parse functions turn into null and
 * a reason. Building walks those nodes, creates the scenits and has each behaviour read its own
 * fields; here a bad behaviour is logged and the rest goes on. The nodes are not changed after
 * parsing, so one asset can be built many times.
 */
#include "platform/assets/Template.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "platform/log/EngineLog.h"
#include "platform/scene/Registry.h"
#include "platform/scene/Scenit.h"

namespace Hostrun {

namespace detail {
// One entry of a "behaviours" list. fields holds the whole JSON object, "type" and "enabled"
// included, because that is what Read is given at build time.
struct TemplateBehaviour {
    std::string type;
    bool enabled = true;
    nlohmann::json fields;
};

// The initial values are the defaults for members the JSON leaves out; ReadNode overwrites only
// what it finds.
struct TemplateNode {
    std::string name;
    // Tells a missing name from an empty one: Instantiate falls back to the asset's name only when
    // the member is missing.
    bool hasName = false;
    bool active = true;
    int layer = 0;
    std::string tag = "Untagged";
    Vec3 position;
    Vec3 rotation;
    Vec3 scale{1, 1, 1};
    std::vector<TemplateBehaviour> behaviours;
    std::vector<TemplateNode> children;
};
}  // namespace detail

namespace {

using detail::TemplateNode;
using nlohmann::json;

// where is the path to the faulty value, as in "template.children[1].active", so the author of the
// file can find it.
[[noreturn]] void Bad(const std::string& where, const std::string& what) {
    throw std::runtime_error(where + ": " + what);
}

Vec3 ReadVec3(const json& j, const std::string& where) {
    if (!j.is_array() || j.size() != 3 || !j[0].is_number() || !j[1].is_number() || !j[2].is_number())
        Bad(where, "expected three numbers");
    return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
}

// Templates come from downloaded bundles too: a bound on nesting keeps a
// hostile file from exhausting the stack.
constexpr int kMaxDepth = 256;

// Recurses once per level of children, with where growing into the path used in errors. The root
// is depth 0, so the deepest level accepted is 255. Members with other names are skipped without
// an error.
TemplateNode ReadNode(const json& j, const std::string& where, int depth = 0) {
    if (!j.is_object()) Bad(where, "expected a scenit object");
    if (depth >= kMaxDepth) Bad(where, "nested deeper than " + std::to_string(kMaxDepth) + " levels");
    TemplateNode node;
    for (auto& [key, value] : j.items()) {
        const std::string at = where + "." + key;
        if (key == "name") {
            if (!value.is_string()) Bad(at, "expected a text");
            node.name = value.get<std::string>();
            node.hasName = true;
        } else if (key == "active") {
            if (!value.is_boolean()) Bad(at, "expected true or false");
            node.active = value.get<bool>();
        } else if (key == "layer") {
            // The parser stores 1.0 as a floating point number, so it is refused here just like
            // 1.5.
            if (!value.is_number_integer()) Bad(at, "expected a whole number");
            node.layer = value.get<int>();
        } else if (key == "tag") {
            if (!value.is_string()) Bad(at, "expected a text");
            node.tag = value.get<std::string>();
        } else if (key == "position") {
            node.position = ReadVec3(value, at);
        } else if (key == "rotation") {
            node.rotation = ReadVec3(value, at);
        } else if (key == "scale") {
            node.scale = ReadVec3(value, at);
        } else if (key == "behaviours") {
            if (!value.is_array()) Bad(at, "expected a list");
            for (size_t i = 0; i < value.size(); ++i) {
                const json& b = value[i];
                const std::string bat = at + "[" + std::to_string(i) + "]";
                // The order matters: indexing a const json object with a missing key is undefined,
                // so contains has to come before the lookup.
                if (!b.is_object() || !b.contains("type") || !b["type"].is_string())
                    Bad(bat, "a behaviour needs a \"type\" text");
                if (b.contains("enabled") && !b["enabled"].is_boolean())
                    Bad(bat + ".enabled", "expected true or false");
                node.behaviours.push_back({b["type"].get<std::string>(), b.value("enabled", true), b});
            }
        } else if (key == "children") {
            if (!value.is_array()) Bad(at, "expected a list");
            for (size_t i = 0; i < value.size(); ++i)
                node.children.push_back(ReadNode(value[i], at + "[" + std::to_string(i) + "]", depth + 1));
        }
    }
    return node;
}

json ParseJson(std::string_view text) {
    try {
        return json::parse(text);
    } catch (const json::exception& e) {
        // Rethrown with a prefix, so that a syntax error reads differently from the structure
        // errors of Bad, which begin with a path.
        throw std::runtime_error(std::string("not JSON: ") + e.what());
    }
}

void AddBehaviours(Scenit& s, const TemplateNode& node, std::string_view templateName) {
    for (const auto& tb : node.behaviours) {
        std::unique_ptr<Behaviour> b = Registry<Behaviour>::Global().Create(tb.type);
        if (!b) {
            EngineLog::Write(LogKind::Error, "Template \"" + std::string(templateName) +
                                                 "\": unknown behaviour type \"" + tb.type + "\" on \"" + s.Path() +
                                                 "\"");
            continue;
        }
        // Set before attaching, so the behaviour joins the scenit with its enabled flag already in
        // place.
        b->SetEnabled(tb.enabled);
        // The scenit takes ownership, and the pointer is kept for Read. Read thus runs with
        // scenit() set, but before the root is switched on and OnCreated can run.
        Behaviour* added = s.AddBehaviour(std::move(b));
        try {
            added->Read(tb.fields);
        } catch (const std::exception& e) {
            EngineLog::Write(LogKind::Error, "Template \"" + std::string(templateName) + "\": behaviour \"" + tb.type +
                                                 "\" on \"" + s.Path() + "\" could not read its fields: " + e.what());
        }
    }
}

// name is passed apart from the node because a template's root may take the asset's name. Only the
// outermost call has isRoot true; children hang below a root that is still off, so their own flag
// can be set directly.
Scenit* BuildNode(const TemplateNode& node, Scenit* parent, std::string_view name, std::string_view templateName,
                  bool isRoot) {
    Scenit* s = Scenit::Create(name, parent);
    // The root stays off while the tree is built, so that nothing wakes before
    // the whole tree exists; it has no behaviours yet, so this calls nothing.
    s->SetActive(isRoot ? false : node.active);
    s->SetLayer(node.layer);
    s->SetTag(node.tag);
    s->SetLocalPosition(node.position);
    s->SetLocalEulerAngles(node.rotation);
    s->SetLocalScale(node.scale);
    AddBehaviours(*s, node, templateName);
    for (const auto& child : node.children) BuildNode(child, s, child.name, templateName, false);
    // Last step: switching the root on wakes the finished tree. If the template says inactive, it
    // stays asleep until a caller switches it on.
    if (isRoot) s->SetActive(node.active);
    return s;
}

}  // namespace

Scenit* TemplateAsset::Instantiate(Scenit* parent) const {
    const TemplateNode& node = *root_;
    return BuildNode(node, parent, node.hasName ? std::string_view(node.name) : std::string_view(name()), name(), true);
}

// The asset is created only after the whole tree has been read, so a failure never hands out a
// half-filled one.
std::unique_ptr<TemplateAsset> TemplateAsset::Parse(std::string_view text, std::string* error) {
    try {
        auto node = std::make_shared<TemplateNode>(ReadNode(ParseJson(text), "template"));
        auto asset = std::make_unique<TemplateAsset>();
        asset->root_ = std::move(node);
        return asset;
    } catch (const std::exception& e) {
        if (error) *error = e.what();
        return nullptr;
    }
}

void SceneAsset::Build() const {
    // Each root is a tree of its own: the first is switched on before the second is built, so its
    // behaviours can wake before later roots exist.
    for (const auto& root : roots_) BuildNode(*root, nullptr, root->name, name(), true);
}

std::unique_ptr<SceneAsset> SceneAsset::Parse(std::string_view text, std::string* error) {
    try {
        json j = ParseJson(text);
        if (!j.is_object() || !j.contains("roots") || !j["roots"].is_array())
            throw std::runtime_error("scene: expected {\"roots\": [...]}");
        auto asset = std::make_unique<SceneAsset>();
        const json& roots = j["roots"];
        // The index goes into the path, so a fault in the second root is reported under
        // "scene.roots[1]".
        for (size_t i = 0; i < roots.size(); ++i)
            asset->roots_.push_back(
                std::make_shared<TemplateNode>(ReadNode(roots[i], "scene.roots[" + std::to_string(i) + "]")));
        return asset;
    } catch (const std::exception& e) {
        if (error) *error = e.what();
        return nullptr;
    }
}

}  // namespace Hostrun
