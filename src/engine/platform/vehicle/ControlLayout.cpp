/*
 * Keeps one layout value for the whole process; the latest write wins, without locking.
 */
#include "platform/vehicle/ControlLayout.hpp"

namespace cl {

namespace {
ControlLayout gLayout = kDefaultControlLayout;
}  // namespace

void SetControlLayout(ControlLayout layout) { gLayout = layout; }

ControlLayout CurrentControlLayout() { return gLayout; }

}  // namespace cl
