#pragma once
#include <cstdint>
#include <string>
#include <type_traits>
#include <string_view>

#include "platform/Coroutine.hpp"
#include "platform/GameObject.hpp"
#include "platform/Object.hpp"

namespace cl {

class Collider;
class Engine;
struct TypeInfo;

struct Collision {
    Collider* collider = nullptr;  // the other collider
    GameObject* gameObject = nullptr;
    Vec3 point{0.0f};
    Vec3 relativeVelocity{0.0f};
};

// A script or a built-in part of an object. Hooks follow the engine's frame order.
class Component : public Object {
public:
    // The per-frame hooks a type overrides; the engine walks only those that have one.
    enum Hook : std::uint8_t { kFixedUpdate = 1, kUpdate = 2, kLateUpdate = 4, kOnGUI = 8, kAllHooks = 15 };
    template <class T>
    static constexpr std::uint8_t HooksOf() {
        // A type that does not override a hook names the base's member; one that does, its own.
        using Base = void (Component::*)();
        return (std::is_same_v<decltype(&T::FixedUpdate), Base> ? 0 : kFixedUpdate) |
               (std::is_same_v<decltype(&T::Update), Base> ? 0 : kUpdate) |
               (std::is_same_v<decltype(&T::LateUpdate), Base> ? 0 : kLateUpdate) |
               (std::is_same_v<decltype(&T::OnGUI), Base> ? 0 : kOnGUI);
    }
    void SetHooks(std::uint8_t hooks) { hooks_ = hooks; }
    std::uint8_t hooks() const { return hooks_; }

    ~Component() override = default;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnGUI() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider& other) {}
    virtual void OnTriggerExit(Collider& other) {}
    virtual void OnCollisionEnter(const Collision& collision) {}

    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const { return gameObject_->transform(); }
    Engine& engine() const { return gameObject_->engine(); }

    bool enabled() const { return enabled_; }
    void SetEnabled(bool value);
    bool isActiveAndEnabled() const { return enabled_ && gameObject_->activeInHierarchy(); }

    // The registered type (name, fields, operations); null for unregistered helpers.
    const TypeInfo* type() const { return type_; }
    std::string_view typeName() const;
    void SetType(const TypeInfo* t) { type_ = t; }  // by the registry's factory
    bool destroyed() const { return destroyed_; }

    // Timed calls by operation name, in scaled time.
    void Invoke(std::string_view method, float delay);
    void InvokeRepeating(std::string_view method, float delay, float rate);
    void CancelInvoke();
    void CancelInvoke(std::string_view method);
    bool IsInvoking(std::string_view method) const;

    // Step-wise routines: run at once up to the first wait.
    void StartCoroutine(Coroutine routine);
    void StartCoroutine(std::string_view routineName);
    void StopAllCoroutines();

private:
    friend class Engine;
    friend class GameObject;
    GameObject* gameObject_ = nullptr;
    const TypeInfo* type_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool enabledCalled_ = false;  // OnEnable ran and OnDisable has not
    bool started_ = false;
    bool startQueued_ = false;
    bool destroyed_ = false;
    std::uint8_t hooks_ = kAllHooks;  // unknown types are walked for every hook
};

}  // namespace cl
