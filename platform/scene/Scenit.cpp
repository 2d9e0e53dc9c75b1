/*
 * Keeps the scenit tree and each scenit's placement, and copies whole trees. A scenit is owned by
 * its parent's child list or by the world's root list, so moving it means moving that owning
 * pointer. Only local placement is stored; world values are worked out on each call by climbing
 * the parents. Waking, putting to sleep and destroying are passed on to the World, while
 * Instantiate builds its copy inactive and switches it on last.
 */
#include "platform/scene/Scenit.h"

#include <algorithm>
#include <cassert>
#include <stdexcept>

#include "platform/log/EngineLog.h"
#include "platform/scene/World.h"

namespace Hostrun {

namespace {
float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vec3 UnitAxis(int i) { return {i == 0 ? 1.f : 0.f, i == 1 ? 1.f : 0.f, i == 2 ? 1.f : 0.f}; }
}  // namespace

Scenit::Scenit(World* world, std::string_view name) : world_(world), instanceId_(world->nextInstanceId_++) {
    name_ = name;
}

Scenit::~Scenit() = default;

// A given parent decides the world; the current world matters only for a new root.
Scenit* Scenit::Create(std::string_view name, Scenit* parent) {
    World* w = parent ? parent->world_ : World::Current();
    if (!w) throw std::logic_error("Scenit::Create without a world");
    return w->NewScenit(name, parent);
}

// Only marks or queues the object, and a second call finds it marked and does nothing. A behaviour
// without a scenit is ignored.
void Scenit::Destroy(Object* object) {
    if (!object) return;
    if (auto* s = dynamic_cast<Scenit*>(object)) {
        if (!s->destroyPending_) s->world_->MarkDestroy(*s);
    } else if (auto* b = dynamic_cast<Behaviour*>(object)) {
        if (!b->destroyPending_ && b->scenit_) {
            b->destroyPending_ = true;
            b->scenit_->world_->destroyBehaviourQueue_.emplace_back(b);
        }
    }
}

// Does not look at destroyPending_, so an object already marked by Destroy can still be destroyed
// at once.
void Scenit::DestroyImmediate(Object* object) {
    if (!object) return;
    if (auto* s = dynamic_cast<Scenit*>(object)) {
        s->world_->DestroyNow(s);
    } else if (auto* b = dynamic_cast<Behaviour*>(object)) {
        if (b->scenit_) b->scenit_->world_->DestroyNow(b);
    }
}

Scenit* Scenit::root() {
    Scenit* s = this;
    while (s->parent_) s = s->parent_;
    return s;
}

void Scenit::SetParent(Scenit* parent, bool keepWorldPlacement) {
    if (parent == parent_) return;
    // Climbing from the new parent finds this scenit if it is the parent itself or lies above it;
    // either would close the tree into a loop.
    for (Scenit* p = parent; p; p = p->parent_)
        if (p == this) throw std::invalid_argument("SetParent: a scenit cannot be its own ancestor");
    // A dying tree neither loses nor gains members: what left would outlive its
    // destruction half dead, what joined would be freed without being told.
    if (dying_ || (parent && parent->dying_)) {
        EngineLog::Write(LogKind::Error, "SetParent: cannot move \"" + Path() + "\" " +
                                             (dying_ ? "while it is being destroyed"
                                                     : "under \"" + parent->Path() + "\" while that is being destroyed"));
        return;
    }
    // World placement must be read before Detach, because it is computed through the old parent.
    Vec3 worldPos = position();
    Quat worldRot = rotation();
    // Where the scenit's own axes point in the world, scaled.
    const Vec3 axes[3] = {TransformVector({1, 0, 0}), TransformVector({0, 1, 0}), TransformVector({0, 0, 1})};

    std::unique_ptr<Scenit> self = world_->Detach(this);
    if (parent) {
        parent_ = parent;
        parent->children_.push_back(std::move(self));
    } else {
        world_->AddRoot(std::move(self));
    }
    // Otherwise the local values stay as they are and the scenit takes up the same placement
    // relative to its new parent.
    if (keepWorldPlacement) {
        localPosition_ = parent ? parent->InverseTransformPoint(worldPos) : worldPos;
        localRotation_ = parent ? parent->rotation().Inverse() * worldRot : worldRot;
        // Each local scale is the old axis seen from the new parent, measured
        // along the same axis of the new local rotation (exact without shear).
        float scale[3];
        for (int i = 0; i < 3; ++i) {
            // An axis 2 long in the world, under an unrotated parent scaled by 4, becomes 0.5
            // long, which is the new local scale. The dot product, unlike a length, keeps the sign
            // of a mirrored axis.
            Vec3 axis = parent ? parent->InverseTransformVector(axes[i]) : axes[i];
            scale[i] = Dot(localRotation_ * UnitAxis(i), axis);
        }
        localScale_ = {scale[0], scale[1], scale[2]};
    }
    // Under a parent that is marked too, the mark stays.
    if (destroyPending_ && !(parent && parent->destroyPending_)) world_->Unmark(*this);
    world_->ParentChanged(*this);
    // From here on the parent the hooks left.
    parent = parent_;
    bool parentActive = parent ? parent->activeInHierarchy_ : true;
    // Acts only when the effective state changes: a scenit switched on itself but held inactive by
    // its old parent wakes when moved under an active one.
    if ((activeSelf_ && parentActive) != activeInHierarchy_) {
        if (activeSelf_ && parentActive)
            world_->Activate(*this);
        else
            world_->Deactivate(*this);
    }
}

size_t Scenit::siblingIndex() const {
    const auto& list = parent_ ? parent_->children_ : world_->roots_;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == this) return i;
    return 0;
}

// The index is the final position: moving A to 2 in A B C D gives B C A D. Too large an index
// means the last place, which SetAsLastSibling relies on.
void Scenit::SetSiblingIndex(size_t index) {
    auto& list = parent_ ? parent_->children_ : world_->roots_;
    size_t from = siblingIndex();
    if (index >= list.size()) index = list.size() - 1;
    if (from == index) return;
    auto self = std::move(list[from]);
    list.erase(list.begin() + static_cast<ptrdiff_t>(from));
    list.insert(list.begin() + static_cast<ptrdiff_t>(index), std::move(self));
}

// Returns the first match in sibling order and passes over children marked for destruction, so a
// namesake added in the same frame can be found.
Scenit* Scenit::FindChild(std::string_view name) const {
    for (auto& c : children_)
        if (c->name_ == name && !c->destroyPending_) return c.get();
    return nullptr;
}

// Empty parts are skipped, so "/a//b" equals "a/b", and an empty path gives this scenit. A missing
// part makes s null, which ends the loop and is the result.
Scenit* Scenit::FindPath(std::string_view path) const {
    const Scenit* s = this;
    while (s && !path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        if (!part.empty()) s = s->FindChild(part);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Scenit*>(s);
}

std::string Scenit::Path() const {
    std::string p = name_;
    for (const Scenit* s = parent_; s; s = s->parent_) p = s->name_ + "/" + p;
    return p;
}

void Scenit::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    bool parentActive = parent_ ? parent_->activeInHierarchy_ : true;
    // Under an inactive parent only the own flag changes; the effective state is false before and
    // after.
    if (!parentActive) return;
    if (active)
        world_->Activate(*this);
    else
        world_->Deactivate(*this);
}

// The flag lives on the root, so a scenit moved to another tree follows the flag of its new root.
void Scenit::KeepAcrossLoads() { root()->keep_ = true; }
bool Scenit::keptAcrossLoads() const { return const_cast<Scenit*>(this)->root()->keep_; }
const std::string& Scenit::sceneName() const { return const_cast<Scenit*>(this)->root()->sceneName_; }

Vec3 Scenit::position() const { return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_; }

Quat Scenit::rotation() const { return parent_ ? parent_->rotation() * localRotation_ : localRotation_; }

// For a child turned 90 degrees about z under a parent scaled (2, 1, 1), the child's y axis lies
// along the stretched direction, so the result is (1, 2, 1) and not the plain product (2, 1, 1).
Vec3 Scenit::lossyScale() const {
    if (!parent_) return localScale_;
    // The world image of each own axis, measured along that axis as the world
    // rotation turns it.
    Quat r = rotation();
    float scale[3];
    for (int i = 0; i < 3; ++i) scale[i] = Dot(r * UnitAxis(i), TransformVector(UnitAxis(i)));
    return {scale[0], scale[1], scale[2]};
}

Vec3 Scenit::TransformVector(Vec3 v) const {
    Vec3 p = localRotation_ * Vec3::Scale(localScale_, v);
    return parent_ ? parent_->TransformVector(p) : p;
}

// Undoes TransformVector in reverse order: the ancestors first, then the own rotation, then the
// own scale.
Vec3 Scenit::InverseTransformVector(Vec3 v) const {
    Vec3 p = parent_ ? parent_->InverseTransformVector(v) : v;
    return Vec3::Divide(localRotation_.Inverse() * p, localScale_);
}

void Scenit::SetPosition(Vec3 world) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(world) : world;
}

void Scenit::SetRotation(Quat world) {
    localRotation_ = parent_ ? parent_->rotation().Inverse() * world : world;
}

Vec3 Scenit::TransformPoint(Vec3 local) const {
    Vec3 p = localPosition_ + localRotation_ * Vec3::Scale(localScale_, local);
    return parent_ ? parent_->TransformPoint(p) : p;
}

// At local position 4 with scale 2 and no rotation, world x 10 gives (10 - 4) / 2 = 3, and
// TransformPoint turns 3 back into 10.
Vec3 Scenit::InverseTransformPoint(Vec3 world) const {
    Vec3 p = parent_ ? parent_->InverseTransformPoint(world) : world;
    return Vec3::Divide(localRotation_.Inverse() * (p - localPosition_), localScale_);
}

// Takes ownership of b, which must not be null. The link to the scenit is set before Register is
// called.
Behaviour* Scenit::Attach(std::unique_ptr<Behaviour> b) {
    Behaviour* raw = b.get();
    raw->scenit_ = this;
    behaviours_.push_back(std::move(b));
    // Added to a dying scenit: it dies with it, never woken.
    if (dying_)
        raw->dead_ = raw->destroyPending_ = true;
    else
        world_->Register(raw);
    return raw;
}

// Instantiate -----------------------------------------------------------------

// `top` is the copy of the whole tree: when it is made under the original or
// one of its children it shows up among them and is not copied again.
Scenit* Scenit::CopyTree(const Scenit& original, Scenit* parent, CloneMap& map, PendingBehaviours& pending,
                         const Scenit* top) {
    Scenit* copy = Scenit::Create(original.name(), parent);
    if (!top) top = copy;
    // The map leads from each original to its copy, for scenits here and behaviours below, so that
    // RemapReferences can redirect references within the tree.
    map[&original] = copy;
    copy->layer_ = original.layer_;
    copy->tag_ = original.tag_;
    copy->localPosition_ = original.localPosition_;
    copy->localRotation_ = original.localRotation_;
    copy->localScale_ = original.localScale_;
    // Inactive until the whole tree is built, so that hooks see complete copies.
    copy->SetActive(false);
    for (auto& b : original.behaviours_) {
        // Behaviours that are going away or have no cloner are left out of the copy. Clones wait
        // in pending and are attached once the whole tree exists.
        if (b->destroyPending_ || b->dead_ || !b->cloner_) continue;
        auto clone = b->cloner_(*b);
        if (!clone) continue;
        map[b.get()] = clone.get();
        pending.emplace_back(copy, std::move(clone));
    }
    // Copying A with child B under A itself makes A's children B and the new copy; B is copied,
    // and the test against top stops endless recursion.
    for (auto& c : original.children_)
        if (!c->destroyPending_ && c.get() != top) CopyTree(*c, copy, map, pending, top);
    return copy;
}

namespace {
void RestoreChildrenActive(const Scenit& original, Scenit& copy, const Scenit& top) {
    size_t j = 0;
    for (auto& c : original.children()) {
        // Must skip exactly what CopyTree skipped, or j would pair the wrong children: with the
        // second of three marked, the third original matches copy child 1.
        if (c->destroyPending() || c.get() == &top) continue;
        Scenit& cc = *copy.child(j++);
        RestoreChildrenActive(*c, cc, top);
        // The copy's root is still inactive, so this records the flag and wakes nothing.
        cc.SetActive(c->activeSelf());
    }
}
}  // namespace

Scenit* Scenit::Instantiate(const Scenit& original, Scenit* parent) {
    World* w = parent ? parent->world_ : World::Current();
    if (!w) throw std::logic_error("Scenit::Instantiate without a world");
    World::Busy busy(*w);
    CloneMap map;
    PendingBehaviours pending;
    Scenit* copy = CopyTree(original, parent, map, pending, nullptr);
    std::vector<Behaviour*> made;
    // Every clone is attached before any remapping starts, and all references are remapped before
    // anything wakes.
    for (auto& [s, b] : pending) made.push_back(s->Attach(std::move(b)));
    for (Behaviour* b : made) b->RemapReferences(map);
    // The copy's root switching on wakes the finished tree at once.
    RestoreChildrenActive(original, *copy, *copy);
    // If the original is switched off, this changes nothing and the copy stays asleep.
    copy->SetActive(original.activeSelf_);
    return copy;
}

}  // namespace Hostrun
