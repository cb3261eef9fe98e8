#pragma once
#include <chrono>
#include <ctime>

namespace cl {

// The device's local clock. Scenarios move it with `clock advance MINUTES`.
class DeviceClock {
public:
    virtual ~DeviceClock() = default;
    // Seconds since the epoch, as the device reports now.
    virtual std::time_t Now() const = 0;
    void Advance(double minutes) { offsetSeconds_ += minutes * 60.0; }

protected:
    double offsetSeconds_ = 0.0;
};

class SystemClock : public DeviceClock {
public:
    std::time_t Now() const override {
        return std::chrono::system_clock::to_time_t(std::chrono::system_clock::now()) + static_cast<std::time_t>(offsetSeconds_);
    }
};

// A fixed start (for repeatable runs) that only moves when told.
class FixedClock : public DeviceClock {
public:
    explicit FixedClock(std::time_t start) : start_(start) {}
    std::time_t Now() const override { return start_ + static_cast<std::time_t>(offsetSeconds_); }

private:
    std::time_t start_;
};

}  // namespace cl
