#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Object.hpp"
#include "platform/Transform.hpp"

namespace cl {

class Component;
class Engine;
struct TypeInfo;
const TypeInfo* FindType(std::string_view name);

class GameObject : public Object {
public:
    GameObject(Engine& engine, std::string name);
    ~GameObject() override;

    std::string name;
    std::string tag = "Untagged";
    int layer = 0;
    // The scene file's id of this object, when it came from one.
    std::string sceneId;

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    // Runs OnEnable/OnDisable (and first Awake) of every component whose state changes.
    void SetActive(bool value);

    GameObject* parent() const { return parent_; }
    const std::vector<GameObject*>& children() const { return children_; }
    GameObject* Child(std::size_t i) const { return i < children_.size() ? children_[i] : nullptr; }
    GameObject* FindChild(std::string_view name) const;
    // "A/B/C": a path of child names below this object.
    GameObject* FindPath(std::string_view path) const;
    void SetParent(GameObject* parent, bool keepWorld = true);

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = CastTo<T>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    T* GetComponentInChildren() const;
    Component* GetComponent(std::string_view typeName) const;

    // Adds a component; on an active object outside a scene build it wakes at once.
    Component* AddComponent(std::unique_ptr<Component> c);
    template <class T>
    T* AddComponent() {
        auto c = std::make_unique<T>();
        if constexpr (requires { T::TypeName; }) c->SetType(FindType(T::TypeName));
        c->SetHooks(T::template HooksOf<T>());
        return static_cast<T*>(AddComponent(std::move(c)));
    }

    // Attaches a component the engine never hears of: scene loaders check a scene on scratch
    // objects (made with `new GameObject`, not CreateObject) that are thrown away unrun.
    template <class C>
    C* AttachUnregistered(std::unique_ptr<C> c) {
        C* raw = c.get();
        raw->Component::gameObject_ = this;
        components_.push_back(std::move(c));
        return raw;
    }

    Engine& engine() const { return engine_; }
    bool destroyed() const { return destroyed_; }
    bool dontDestroyOnLoad = false;
    std::string Path() const;

private:
    friend class Engine;
    void RefreshHierarchy(bool parentActive);

    Engine& engine_;
    Transform transform_{*this};
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;  // set true when the engine first activates it
    bool destroyed_ = false;
    GameObject* parent_ = nullptr;
    std::vector<GameObject*> children_;
    std::vector<std::unique_ptr<Component>> components_;
};

template <class T>
T* GameObject::GetComponentInChildren() const {
    if (auto* t = GetComponent<T>()) return t;
    for (auto* c : children_)
        if (auto* t = c->GetComponentInChildren<T>()) return t;
    return nullptr;
}

}  // namespace cl
