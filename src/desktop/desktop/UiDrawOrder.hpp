#pragma once
#include <cstddef>
#include <vector>

namespace cl {
class Engine;
class GameObject;
}  // namespace cl

namespace coachline {

// The shown objects in the order the UI draws them: canvases by sorting order, then scene
// order (depth first, a parent before its children), as the event system hit-tests them.
// Its buffers are kept, so collecting every frame allocates nothing once warm.
class UiDrawOrder {
public:
    const std::vector<cl::GameObject*>& Collect(const cl::Engine& engine);

private:
    struct Entry {
        int order;
        std::size_t index;
        cl::GameObject* object;
    };
    std::vector<cl::GameObject*> roots_;
    std::vector<cl::GameObject*> stack_;
    std::vector<Entry> entries_;
    std::vector<cl::GameObject*> result_;
};

}  // namespace coachline
