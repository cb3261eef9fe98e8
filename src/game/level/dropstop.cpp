/*
 * Switches off its own object, not the marker, on touching the tagged collider.
 */
#include "level/dropstop.hpp"

namespace coachline {

void dropstop::OnTriggerEnter(cl::Collider& other) {
    if (other.gameObject().tag == "dropstop") gameObject().SetActive(false);
}

void dropstop::Describe(cl::TypeBuilder<dropstop>& t) {}

}  // namespace coachline
