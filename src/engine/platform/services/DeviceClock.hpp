#pragma once
#include <chrono>
#include <cmath>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>

namespace cl {

// The device's local clock. Scenarios move it with `clock advance MINUTES` besides the time
// their frames take.
class DeviceClock {
public:
    virtual ~DeviceClock() = default;
    // Seconds since the epoch, as the device reports now.
    virtual std::time_t Now() const = 0;
    // Kept to the nearest second, so 1439.9833333 minutes is one second short of a day.
    void Advance(double minutes) { offsetSeconds_ += static_cast<std::time_t>(std::llround(minutes * 60.0)); }

protected:
    std::time_t offsetSeconds_ = 0;
};

class SystemClock : public DeviceClock {
public:
    std::time_t Now() const override {
        return std::chrono::system_clock::to_time_t(std::chrono::system_clock::now()) + offsetSeconds_;
    }
};

// A fixed start (for repeatable runs) that only moves when told.
class FixedClock : public DeviceClock {
public:
    explicit FixedClock(std::time_t start) : start_(start) {}
    std::time_t Now() const override { return start_ + offsetSeconds_; }

private:
    std::time_t start_;
};

// A fixed start that runs on with the simulated real time it is given, frame by frame, so a
// headless run sees time pass as a player would and still repeats run to run.
class SimulatedClock : public DeviceClock {
public:
    explicit SimulatedClock(std::time_t start) : start_(start) {}
    std::time_t Now() const override {
        return start_ + offsetSeconds_ + static_cast<std::time_t>(std::floor(elapsed_));
    }
    // Real seconds that went by; whole seconds show in Now.
    void Pass(double seconds) {
        if (seconds > 0.0 && std::isfinite(seconds)) elapsed_ += seconds;
    }

private:
    std::time_t start_;
    double elapsed_ = 0.0;
};

// A local date and time as text in one fixed form that no regional setting changes:
// "2026-01-06T10:00:00" (seconds precision, no time zone).
std::string FormatLocalDateTime(std::time_t t);
// Reads that form back; also the older month-first general forms ("1/6/2026 10:00:00 AM",
// "01/06/2026 10:00:00"). None when the text is no valid local date and time.
std::optional<std::time_t> ParseLocalDateTime(std::string_view text);

}  // namespace cl
