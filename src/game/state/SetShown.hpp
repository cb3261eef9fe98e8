#pragma once
#include "platform/GameObject.hpp"
#include "platform/Object.hpp"

namespace coachline {

// Shows or hides a scene field's object; a field the scene left empty is skipped.
inline void SetShown(const cl::Ref<cl::GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

}  // namespace coachline
