#pragma once
// Scenits: the objects of a scene, in a tree, each with a transform and
// behaviours.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/Behaviour.h"
#include "platform/math/Math.h"
#include "platform/scene/Object.h"

namespace Hostrun {

class World;

class Scenit final : public Object {
public:
    // A new active scenit in the current world, at the origin of `parent` or
    // as a root of the active scene.
    static Scenit* Create(std::string_view name, Scenit* parent = nullptr);
    // A deep copy of `original` and its children and behaviours under
    // `parent`, with the copy's local placement equal to the original's.
    static Scenit* Instantiate(const Scenit& original, Scenit* parent = nullptr);
    // Destroys at the end of the frame (children and behaviours with it).
    static void Destroy(Object* object);
    // Destroys now: the hooks run and handles read absent at once; the memory
    // goes once no hook is running, so a hook may destroy its own object.
    static void DestroyImmediate(Object* object);

    ~Scenit() override;

    // Tree
    Scenit* parent() const { return parent_; }
    size_t childCount() const { return children_.size(); }
    Scenit* child(size_t i) const { return children_[i].get(); }
    const std::vector<std::unique_ptr<Scenit>>& children() const { return children_; }
    Scenit* root();
    // Refused (with a logged error) while this scenit or `parent` is being
    // destroyed. Taken out of a tree that Destroy marked, it is no longer
    // destroyed with it.
    void SetParent(Scenit* parent, bool keepWorldPlacement = true);
    size_t siblingIndex() const;
    void SetSiblingIndex(size_t index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling() { SetSiblingIndex(SIZE_MAX); }
    // A direct child by name.
    Scenit* FindChild(std::string_view name) const;
    // A descendant by "a/b/c" relative path; inactive ones included.
    Scenit* FindPath(std::string_view path) const;
    // Names from the root down, joined with '/'.
    std::string Path() const;

    // State
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);
    int layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string_view tag) { tag_ = tag; }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    // Kept across scene loads; applies to the scenit's root.
    void KeepAcrossLoads();
    bool keptAcrossLoads() const;
    const std::string& sceneName() const;
    int instanceId() const { return instanceId_; }
    bool destroyPending() const { return destroyPending_; }
    World* world() const { return world_; }

    // Transform
    Vec3 localPosition() const { return localPosition_; }
    Quat localRotation() const { return localRotation_; }
    Vec3 localScale() const { return localScale_; }
    Vec3 localEulerAngles() const { return localRotation_.ToEuler(); }
    void SetLocalPosition(Vec3 p) { localPosition_ = p; }
    void SetLocalRotation(Quat q) { localRotation_ = q; }
    void SetLocalEulerAngles(Vec3 e) { localRotation_ = Quat::Euler(e); }
    void SetLocalScale(Vec3 s) { localScale_ = s; }
    Vec3 position() const;
    Quat rotation() const;
    Vec3 eulerAngles() const { return rotation().ToEuler(); }
    // World scale along the scenit's own axes (what it is when the chain has
    // no shear; the product of local scales when nothing is rotated).
    Vec3 lossyScale() const;
    void SetPosition(Vec3 world);
    void SetRotation(Quat world);
    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;

    // Behaviours
    template <class T, class... Args>
    T* AddBehaviour(Args&&... args) {
        auto b = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = b.get();
        static_cast<Behaviour*>(raw)->cloner_ = &CloneBehaviour<T>;
        Attach(std::move(b));
        return raw;
    }
    // Takes over a behaviour made elsewhere (the type registry).
    Behaviour* AddBehaviour(std::unique_ptr<Behaviour> behaviour) { return Attach(std::move(behaviour)); }
    const std::vector<std::unique_ptr<Behaviour>>& behaviours() const { return behaviours_; }

    // T or a type derived from T.
    template <class T>
    T* GetBehaviour() const {
        for (auto& b : behaviours_)
            if (auto* t = dynamic_cast<T*>(b.get()); t && !b->dead_) return t;
        return nullptr;
    }
    // Exactly T.
    template <class T>
    T* GetBehaviourExact() const {
        for (auto& b : behaviours_)
            if (typeid(*b) == typeid(T) && !b->dead_) return static_cast<T*>(b.get());
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetBehaviours() const {
        std::vector<T*> out;
        for (auto& b : behaviours_)
            if (auto* t = dynamic_cast<T*>(b.get()); t && !b->dead_) out.push_back(t);
        return out;
    }
    // Depth first from this scenit; inactive scenits only when asked.
    template <class T>
    T* GetBehaviourInChildren(bool includeInactive = false) const {
        T* found = nullptr;
        Walk(includeInactive, [&](const Scenit& s) {
            found = s.GetBehaviour<T>();
            return found == nullptr;
        });
        return found;
    }
    template <class T>
    std::vector<T*> GetBehavioursInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        Walk(includeInactive, [&](const Scenit& s) {
            for (auto& b : s.behaviours_)
                if (auto* t = dynamic_cast<T*>(b.get()); t && !b->dead_) out.push_back(t);
            return true;
        });
        return out;
    }
    template <class T>
    T* GetBehaviourInParent() const {
        for (const Scenit* s = this; s; s = s->parent_)
            if (auto* t = s->GetBehaviour<T>()) return t;
        return nullptr;
    }

    // Visits this scenit and its descendants depth first while `visit` answers
    // true; descends into inactive scenits only when asked.
    template <class F>
    bool Walk(bool includeInactive, F&& visit) const {
        if (!includeInactive && !activeInHierarchy_) return true;
        if (!visit(*this)) return false;
        for (auto& c : children_)
            if (!c->Walk(includeInactive, visit)) return false;
        return true;
    }

private:
    friend class World;
    friend class Behaviour;
    explicit Scenit(World* world, std::string_view name);
    using PendingBehaviours = std::vector<std::pair<Scenit*, std::unique_ptr<Behaviour>>>;
    Behaviour* Attach(std::unique_ptr<Behaviour> b);
    // Rotation and scale only, through the chain.
    Vec3 TransformVector(Vec3 local) const;
    Vec3 InverseTransformVector(Vec3 world) const;
    static Scenit* CopyTree(const Scenit& original, Scenit* parent, CloneMap& map, PendingBehaviours& pending,
                            const Scenit* top);

    World* world_;
    Scenit* parent_ = nullptr;
    std::vector<std::unique_ptr<Scenit>> children_;
    std::vector<std::unique_ptr<Behaviour>> behaviours_;
    std::string tag_ = "Untagged";
    std::string sceneName_;  // roots only
    Vec3 localPosition_;
    Quat localRotation_;
    Vec3 localScale_{1, 1, 1};
    int layer_ = 0;
    int instanceId_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool keep_ = false;  // roots only
    bool destroyPending_ = false;
    bool dying_ = false;
};

}  // namespace Hostrun
