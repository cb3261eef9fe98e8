#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace cl {

// What the player chose in the image picker.
struct PickedImage {
    enum class Status { Picked, Cancelled, Failed };
    Status status = Status::Cancelled;
    std::vector<std::uint8_t> bytes;  // the image file as stored (PNG, JPEG), when picked
    std::string error;                // why, when failed
    std::string path;                 // where the file was, when the picker knows it
};

// The device's photo picker. A request answers later, on a frame of its own; the callback
// should only set state the script polls, since the requester may be gone by then.
class ImagePicker {
public:
    using Callback = std::function<void(const PickedImage&)>;
    virtual ~ImagePicker() = default;
    virtual void Request(Callback done) = 0;
};

// Headless: answers each request at the next Tick with what a scenario scripted for it
// (`pick-image`), or a cancel; and records how many requests there were.
class RecordingImagePicker : public ImagePicker {
public:
    void Request(Callback done) override;
    // What the next request returns.
    void ScriptNext(PickedImage result) { scripted_.push_back(std::move(result)); }
    // Delivers the answers to requests made before this call.
    void Tick();
    int requests() const { return requests_; }

private:
    std::deque<PickedImage> scripted_;
    std::vector<std::pair<Callback, PickedImage>> pending_;
    int requests_ = 0;
};

}  // namespace cl
