#pragma once
#include <cstdint>

namespace coachline {

// When a picture kept between frames (the sun's map, a mini-map's buffer) is drawn again: at
// once when what it depends on outright changes (a new scene, a new size, a new sun) or when it
// was never drawn; otherwise at most every `interval` frames, and only when it changed.
class RedrawSchedule {
public:
    explicit RedrawSchedule(int interval) : interval_(interval < 1 ? 1 : interval) {}

    // Called once a frame: true when the picture is to be drawn this frame. `key` stands for
    // what forces a redraw when it differs from the last drawn frame's; `changed` says whether
    // the picture would differ from the last drawn one at all.
    bool Due(std::uint64_t key, bool changed) {
        const bool due = !valid_ || key != key_ || (changed && since_ + 1 >= interval_);
        if (due) {
            valid_ = true;
            key_ = key;
            since_ = 0;
        } else {
            ++since_;
        }
        return due;
    }
    // The kept picture is gone or stale (not drawn, scene unloaded): the next frame draws it.
    void Invalidate() { valid_ = false; }

private:
    int interval_;
    int since_ = 0;  // frames since the last drawing
    std::uint64_t key_ = 0;
    bool valid_ = false;
};

}  // namespace coachline
