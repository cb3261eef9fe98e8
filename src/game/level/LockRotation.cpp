/*
 * Awake captures the orientation once and LateUpdate writes it back each frame, undoing any turn
 * made before then.
 */
#include "level/LockRotation.hpp"

namespace coachline {

void LockRotation::Awake() {
    locked_ = transform().rotation();
    rotation = cl::EulerFromQuat(locked_);
}

void LockRotation::LateUpdate() { transform().SetRotation(locked_); }

void LockRotation::Describe(cl::TypeBuilder<LockRotation>& t) { t.Field("rotation", &LockRotation::rotation); }

}  // namespace coachline
