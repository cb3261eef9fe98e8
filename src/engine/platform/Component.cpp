/*
 * Turns changes of a component's enabled flag into lifecycle callbacks, and forwards timed calls
 * and coroutines to the engine, which does the scheduling. The component itself holds only the
 * flags that record which callbacks have run.
 */
#include "platform/Component.hpp"

#include "platform/Engine.hpp"
#include "platform/Registry.hpp"

namespace cl {

std::string_view Component::typeName() const { return type_ ? std::string_view(type_->name) : std::string_view("?"); }

void Component::SetEnabled(bool value) {
    if (enabled_ == value) return;
    enabled_ = value;
    // While the scene is being built or the object is inactive, only the flag changes and no
    // callback runs here.
    if (engine().buildingScene() || !gameObject_->activeInHierarchy()) return;
    if (value && !enabledCalled_) {
        // Awake runs at most once through here; its flag is set first, so a nested call cannot
        // repeat it.
        if (!awoken_) {
            awoken_ = true;
            Awake();
        }
        enabledCalled_ = true;
        OnEnable();
        engine().QueueStart(*this);
    } else if (!value && enabledCalled_) {
        enabledCalled_ = false;
        OnDisable();
    }
}

void Component::Invoke(std::string_view method, float delay) { engine().ScheduleInvoke(*this, method, delay, 0.0f, false); }
void Component::InvokeRepeating(std::string_view method, float delay, float rate) {
    engine().ScheduleInvoke(*this, method, delay, rate, true);
}
void Component::CancelInvoke() { engine().CancelInvokes(*this, {}); }
void Component::CancelInvoke(std::string_view method) {
    // An empty name is what the overload without arguments passes on, so it is ignored here.
    if (!method.empty()) engine().CancelInvokes(*this, method);
}
bool Component::IsInvoking(std::string_view method) const { return engine().HasInvoke(*this, method); }

void Component::StartCoroutine(Coroutine routine) { engine().StartRoutine(*this, std::move(routine)); }

void Component::StartCoroutine(std::string_view routineName) {
    const MethodInfo* m = type_ ? type_->Method(routineName) : nullptr;
    if (!m || !m->routine) {
        engine().log().Error("no routine '" + std::string(routineName) + "' on " + std::string(typeName()));
        return;
    }
    StartCoroutine(m->start(*this));
}

void Component::StopAllCoroutines() { engine().StopRoutines(*this); }

}  // namespace cl
