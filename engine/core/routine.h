#pragma once
// Timed sequences as C++20 coroutines. A behaviour starts one with start_routine(); it runs at
// once up to its first wait and is then resumed by the frame loop.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <utility>

namespace engine {

class World;

enum class WaitKind : std::uint8_t { None, Seconds, NextFrame, EndOfFrame };

class Routine {
public:
    struct promise_type {
        World* world = nullptr;
        WaitKind wait = WaitKind::None;
        double resume_at = 0;            // scaled game time, for Seconds
        std::uint64_t resume_frame = 0;  // for NextFrame / EndOfFrame

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { std::terminate(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }

    Handle release() { return std::exchange(handle_, {}); }

private:
    Handle handle_{};
};

// Awaitables. They read the clock of the world the routine runs in.
struct WaitSeconds {
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};
struct WaitNextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};
struct WaitEndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

// Resumes on the first frame at which `seconds` of scaled time have passed.
inline WaitSeconds wait_seconds(double seconds) { return {seconds}; }
inline WaitNextFrame next_frame() { return {}; }
inline WaitEndOfFrame end_of_frame() { return {}; }

}  // namespace engine
