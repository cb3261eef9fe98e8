#pragma once
#include <optional>

#include "platform/Engine.hpp"
#include "platform/store/ProgressStore.hpp"

namespace coachline {

// While it lives, the store writes of one player action (pay, then set what was bought) are
// held back, and they commit together when it ends; nothing happens when there is no store.
class OneAction {
public:
    explicit OneAction(cl::Engine& engine) {
        if (engine.hasStore()) transaction_.emplace(engine.store());
    }

private:
    std::optional<cl::ProgressStore::Transaction> transaction_;
};

}  // namespace coachline
