/*
 * Stores a date as local-time text and reads it back, with the device clock standing in when there
 * is nothing usable. The fallback is only returned, not saved, so a damaged value is logged again
 * on each read until SaveDate overwrites it.
 */
#include "menu/DateTimeExtension.hpp"

#include <string>

#include "platform/Log.hpp"
#include "platform/services/DeviceClock.hpp"
#include "platform/store/ProgressStore.hpp"

namespace coachline {

void DateTimeExtension::SaveDate(cl::ProgressStore& store, std::time_t date, std::string_view key) {
    store.SetString(key, cl::FormatLocalDateTime(date));
}

std::time_t DateTimeExtension::GetSavedDate(cl::ProgressStore& store, const cl::DeviceClock& clock,
                                            std::string_view key, cl::Log& log) {
    if (!store.HasKey(key)) return clock.Now();
    const std::string text = store.GetString(key);
    if (auto date = cl::ParseLocalDateTime(text)) return *date;
    // The text is cut to 64 characters so that a damaged value can't flood the log.
    log.Warn("DateTimeExtension: \"" + std::string(key) + "\" holds '" + text.substr(0, 64) +
             "', which is not a date; it counts as missing");
    return clock.Now();
}

}  // namespace coachline
