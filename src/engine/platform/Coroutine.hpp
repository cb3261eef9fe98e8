/*
 * Lets a function pause over several frames: a C++20 coroutine held by a move-only owner of its
 * frame. Creating one runs none of its body; the first Resume() does, up to the first co_await.
 * Each wait type stores its kind and seconds in the promise and always suspends, and the scheduler
 * reads them through wait() to decide when to call Resume() again.
 */
#pragma once
#include <coroutine>
#include <exception>
#include <utility>

namespace cl {

// What a step-wise routine is waiting for.
struct Wait {
    enum class Kind { NextFrame, Scaled, Realtime, EndOfFrame };
    Kind kind = Kind::NextFrame;
    float seconds = 0.0f;
};

// A step-wise routine: `co_await WaitForSeconds{5.9f};` reads as the behaviour it runs.
class Coroutine {
public:
    struct promise_type {
        Wait wait;
        Coroutine get_return_object() { return Coroutine{Handle::from_promise(*this)}; }
        std::suspend_always initial_suspend() noexcept { return {}; }
        // Stopping at the end keeps the frame alive, so done() can still be asked and Reset()
        // stays the one place that frees it.
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        // An exception that leaves the routine's body ends the process.
        void unhandled_exception() { std::terminate(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Coroutine() = default;
    explicit Coroutine(Handle h) : handle_(h) {}
    Coroutine(Coroutine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Coroutine& operator=(Coroutine&& o) noexcept {
        if (this != &o) {
            Reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Coroutine(const Coroutine&) = delete;
    Coroutine& operator=(const Coroutine&) = delete;
    ~Coroutine() { Reset(); }

    bool valid() const { return static_cast<bool>(handle_); }
    // An empty handle counts as done, which makes Resume() on a moved-from routine do nothing.
    bool done() const { return !handle_ || handle_.done(); }
    void Resume() {
        if (!done()) handle_.resume();
    }
    // Needs a valid() routine, since it reads the promise through the handle.
    const Wait& wait() const { return handle_.promise().wait; }

private:
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

namespace detail {
struct WaitAwaiter {
    Wait w;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Coroutine::Handle h) const noexcept { h.promise().wait = w; }
    void await_resume() const noexcept {}
};
}  // namespace detail

// Scaled time: a pause at time scale 0.1 stretches it tenfold.
struct WaitForSeconds : detail::WaitAwaiter {
    explicit WaitForSeconds(float s) : WaitAwaiter{{Wait::Kind::Scaled, s}} {}
};
// Real time: ignores the time scale, runs out also at time scale 0.
struct WaitForSecondsRealtime : detail::WaitAwaiter {
    explicit WaitForSecondsRealtime(float s) : WaitAwaiter{{Wait::Kind::Realtime, s}} {}
};
struct WaitForEndOfFrame : detail::WaitAwaiter {
    WaitForEndOfFrame() : WaitAwaiter{{Wait::Kind::EndOfFrame, 0.0f}} {}
};
struct NextFrame : detail::WaitAwaiter {
    NextFrame() : WaitAwaiter{{Wait::Kind::NextFrame, 0.0f}} {}
};

}  // namespace cl
