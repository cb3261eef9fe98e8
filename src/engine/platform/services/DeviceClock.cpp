/*
 * Converts between time_t and local date text. Parsing has two stages: a reader matches the exact
 * shape and fills Fields, then ToLocal checks the ranges and lets mktime apply the device's time
 * zone. Formatting writes the form that ReadFixed accepts.
 */
#include "platform/services/DeviceClock.hpp"

#include <array>
#include <cstdio>

namespace cl {

namespace {

struct Fields {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};

// Reads unsigned decimal digits (at least `least`, at most `most`) at `at`.
bool Number(std::string_view s, std::size_t& at, int least, int most, int& out) {
    // Callers ask for at most four digits, so n cannot overflow; a fifth is left for the next
    // Expect to refuse.
    int n = 0, digits = 0;
    while (at < s.size() && digits < most && s[at] >= '0' && s[at] <= '9') {
        n = n * 10 + (s[at] - '0');
        ++at;
        ++digits;
    }
    out = n;
    return digits >= least;
}

bool Expect(std::string_view s, std::size_t& at, char c) {
    if (at >= s.size() || s[at] != c) return false;
    ++at;
    return true;
}

// "2026-01-06T10:00:00"
bool ReadFixed(std::string_view s, Fields& f) {
    std::size_t at = 0;
    // Each step starts where the last one stopped, and the final test refuses trailing text such
    // as "Z".
    return Number(s, at, 4, 4, f.year) && Expect(s, at, '-') && Number(s, at, 2, 2, f.month) && Expect(s, at, '-') &&
           Number(s, at, 2, 2, f.day) && Expect(s, at, 'T') && Number(s, at, 2, 2, f.hour) && Expect(s, at, ':') &&
           Number(s, at, 2, 2, f.minute) && Expect(s, at, ':') && Number(s, at, 2, 2, f.second) && at == s.size();
}

// "1/6/2026 10:00:00 AM" (12-hour clock) or "01/06/2026 10:00:00" (24-hour clock).
bool ReadMonthFirst(std::string_view s, Fields& f) {
    std::size_t at = 0;
    if (!(Number(s, at, 1, 2, f.month) && Expect(s, at, '/') && Number(s, at, 1, 2, f.day) && Expect(s, at, '/') &&
          Number(s, at, 4, 4, f.year) && Expect(s, at, ' ') && Number(s, at, 1, 2, f.hour) && Expect(s, at, ':') &&
          Number(s, at, 2, 2, f.minute) && Expect(s, at, ':') && Number(s, at, 2, 2, f.second)))
        return false;
    if (at == s.size()) return true;
    const std::string_view rest = s.substr(at);
    const bool am = rest == " AM", pm = rest == " PM";
    if ((!am && !pm) || f.hour < 1 || f.hour > 12) return false;
    // 12 AM becomes 0, 12 PM stays 12 and 1 PM becomes 13.
    f.hour = f.hour % 12 + (pm ? 12 : 0);
    return true;
}

std::optional<std::time_t> ToLocal(const Fields& f) {
    // No lower bound is needed for the time, as Number reads no sign.
    if (f.month < 1 || f.month > 12 || f.day < 1 || f.day > 31 || f.hour > 23 || f.minute > 59 || f.second > 59)
        return std::nullopt;
    std::tm tm{};
    tm.tm_year = f.year - 1900;
    tm.tm_mon = f.month - 1;
    tm.tm_mday = f.day;
    tm.tm_hour = f.hour;
    tm.tm_min = f.minute;
    tm.tm_sec = f.second;
    // Negative lets mktime work out whether daylight saving time applies.
    tm.tm_isdst = -1;
    const std::time_t t = std::mktime(&tm);
    // mktime rolls 31 April over into May; such a date was never written.
    if (t == static_cast<std::time_t>(-1) || tm.tm_mday != f.day || tm.tm_mon != f.month - 1) return std::nullopt;
    return t;
}

}  // namespace

std::string FormatLocalDateTime(std::time_t t) {
    std::tm tm{};
    localtime_r(&t, &tm);
    // Six ints of up to 11 characters, five separators and the terminator need at most 72.
    std::array<char, 80> text{};
    std::snprintf(text.data(), text.size(), "%04d-%02d-%02dT%02d:%02d:%02d", tm.tm_year + 1900, tm.tm_mon + 1,
                  tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec);
    return text.data();
}

std::optional<std::time_t> ParseLocalDateTime(std::string_view text) {
    static constexpr bool (*kForms[])(std::string_view, Fields&) = {ReadFixed, ReadMonthFirst};
    for (auto read : kForms) {
        Fields f;
        // The first form that fits decides: an impossible date gives none without trying the
        // other.
        if (read(text, f)) return ToLocal(f);
    }
    return std::nullopt;
}

}  // namespace cl
