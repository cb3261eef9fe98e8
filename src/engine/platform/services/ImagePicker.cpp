#include "platform/services/ImagePicker.hpp"

namespace cl {

void RecordingImagePicker::Request(Callback done) {
    ++requests_;
    PickedImage answer;
    if (!scripted_.empty()) {
        answer = std::move(scripted_.front());
        scripted_.pop_front();
    }
    pending_.emplace_back(std::move(done), std::move(answer));
}

void RecordingImagePicker::Tick() {
    // A callback may ask again; that request waits for the next tick.
    auto due = std::move(pending_);
    pending_.clear();
    for (auto& [done, answer] : due)
        if (done) done(answer);
}

}  // namespace cl
