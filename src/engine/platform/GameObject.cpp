/*
 * Keeps the tree of game objects and turns changes in it into component hooks. An object counts as
 * active when its own switch is on and its parent is active. SetActive and SetParent both lead to
 * RefreshHierarchy, which works that out from the top down and runs Awake, OnEnable or OnDisable
 * where the answer changed. While the engine builds a scene, both only record their change.
 */
#include "platform/GameObject.hpp"

#include <algorithm>

#include "platform/Component.hpp"
#include "platform/Engine.hpp"

namespace cl {

GameObject::GameObject(Engine& engine, std::string n) : name(std::move(n)), engine_(engine) {}
GameObject::~GameObject() = default;

void GameObject::SetActive(bool value) {
    if (activeSelf_ == value) return;
    activeSelf_ = value;
    if (engine_.buildingScene()) return;
    const bool parentActive = parent_ ? parent_->activeInHierarchy_ : true;
    RefreshHierarchy(parentActive);
}

void GameObject::RefreshHierarchy(bool parentActive) {
    if (destroyed_) return;
    const bool now = parentActive && activeSelf_;
    if (now != activeInHierarchy_) {
        activeInHierarchy_ = now;
        // Indexes, not iterators: a hook may add components.
        for (std::size_t i = 0; i < components_.size(); ++i) {
            Component& c = *components_[i];
            if (c.destroyed_) continue;
            if (now) {
                if (!c.awoken_) {
                    c.awoken_ = true;
                    c.Awake();
                }
                // Awake may have switched this object off again, so the state is read anew.
                // enabledCalled_ pairs each OnEnable with one OnDisable.
                if (c.enabled_ && !c.enabledCalled_ && activeInHierarchy_) {
                    c.enabledCalled_ = true;
                    c.OnEnable();
                    engine_.QueueStart(c);
                }
            } else {
                engine_.StopRoutines(c);
                if (c.enabledCalled_) {
                    c.enabledCalled_ = false;
                    c.OnDisable();
                }
            }
        }
    }
    // Passes down activeInHierarchy_ rather than now, because a hook may have changed it. A child
    // whose own switch is off stays inactive.
    for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->RefreshHierarchy(activeInHierarchy_);
}

GameObject* GameObject::FindChild(std::string_view n) const {
    for (auto* c : children_)
        if (c->name == n && !c->destroyed_) return c;
    return nullptr;
}

GameObject* GameObject::FindPath(std::string_view path) const {
    const GameObject* cur = this;
    // Empty parts are skipped: "A//B/" finds A, then B, and an empty path gives this object. A
    // missing child ends the walk with null.
    while (!path.empty() && cur) {
        const auto slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        if (!part.empty()) cur = cur->FindChild(part);
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return const_cast<GameObject*>(cur);
}

void GameObject::SetParent(GameObject* p, bool keepWorld) {
    if (p == parent_) return;
    // Read while the old parent is still set, so keepWorld can put the same pose back under the
    // new one.
    const Vec3 pos = transform_.position();
    const Quat rot = transform_.rotation();
    if (parent_) {
        auto& sib = parent_->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    }
    parent_ = p;
    if (p) p->children_.push_back(this);
    if (keepWorld) {
        transform_.SetPosition(pos);
        transform_.SetRotation(rot);
    }
    if (!engine_.buildingScene()) RefreshHierarchy(p ? p->activeInHierarchy_ : true);
}

Component* GameObject::GetComponent(std::string_view typeName) const {
    for (auto& c : components_)
        if (c->typeName() == typeName) return c.get();
    return nullptr;
}

Component* GameObject::AddComponent(std::unique_ptr<Component> c) {
    c->gameObject_ = this;
    Component* raw = c.get();
    components_.push_back(std::move(c));
    engine_.OnComponentAdded(*raw);
    return raw;
}

std::string GameObject::Path() const {
    std::string p = "/" + name;
    // For C under B under A, p grows from /C to /B/C to /A/B/C.
    for (const GameObject* o = parent_; o; o = o->parent_) p = "/" + o->name + p;
    return p;
}

}  // namespace cl
