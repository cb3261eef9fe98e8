#pragma once
#include <ctime>
#include <string_view>

namespace cl {
class DeviceClock;
class Log;
class ProgressStore;
}  // namespace cl

namespace coachline {

// Keeps a local date and time in the progress store, as text that reads the same whatever
// the device's regional settings.
class DateTimeExtension {
public:
    static void SaveDate(cl::ProgressStore& store, std::time_t date, std::string_view key);
    // The stored date; the clock's current time when the key is missing or holds no date
    // (one log line), so a damaged date makes the reward due rather than lost.
    static std::time_t GetSavedDate(cl::ProgressStore& store, const cl::DeviceClock& clock, std::string_view key,
                                    cl::Log& log);
};

}  // namespace coachline
