#pragma once
// Timed routines as C++20 coroutines. A routine is started on a component
// (Component::StartCoroutine), runs at once up to its first wait, and is
// resumed by the engine in the frame phase for delayed calls and routines.
// It ends when it returns, when it is stopped by its handle, or when its
// component is destroyed.
//
//   Routine Blink() {
//       for (;;) { co_await WaitForSeconds(2.5); Close(); co_await NextFrame(); Open(); }
//   }
//
// co_await on another Routine runs it to its end before going on.
#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>

struct RoutineState {
    enum class Wait { Ready, Frame, GameTime, RealTime, Predicate, Done };
    Wait wait = Wait::Ready;
    double wakeAt = 0;
    long long frameAfter = 0;
    std::function<bool()> predicate;
    std::coroutine_handle<> leaf;  // the innermost routine that is waiting
};

// Current times, as the engine counts them (implemented by the engine).
namespace RoutineClock {
double GameTime();
double RealTime();
long long Frame();
}  // namespace RoutineClock

class Routine {
public:
    struct promise_type {
        std::shared_ptr<RoutineState> state = std::make_shared<RoutineState>();
        std::coroutine_handle<> parent;
        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
                auto& p = h.promise();
                if (p.parent) {
                    p.state->leaf = p.parent;
                    return p.parent;
                }
                p.state->wait = RoutineState::Wait::Done;
                return std::noop_coroutine();
            }
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = nullptr; }
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = o.h_;
            o.h_ = nullptr;
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (h_) h_.destroy();
    }

    Handle Release() {
        Handle h = h_;
        h_ = nullptr;
        return h;
    }
    bool Valid() const { return static_cast<bool>(h_); }

    // Awaiting a routine runs it (inside the awaiting one) to its end.
    struct Awaiter {
        Handle child;
        bool await_ready() { return !child || child.done(); }
        template <class P>
        std::coroutine_handle<> await_suspend(std::coroutine_handle<P> parent) {
            auto& cp = child.promise();
            cp.state = parent.promise().state;
            cp.parent = parent;
            cp.state->wait = RoutineState::Wait::Ready;
            cp.state->leaf = child;
            return child;
        }
        void await_resume() {}
    };
    Awaiter operator co_await() const& { return Awaiter{h_}; }

private:
    Handle h_;
};

namespace routine_detail {
template <class Set>
struct WaitAwaiter {
    Set set;
    bool await_ready() const { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) {
        auto& st = *h.promise().state;
        st.leaf = h;
        set(st);
    }
    void await_resume() const {}
};
}  // namespace routine_detail

// Waits this many seconds of game time.
inline auto WaitForSeconds(double seconds) {
    auto set = [seconds](RoutineState& st) {
        st.wait = RoutineState::Wait::GameTime;
        st.wakeAt = RoutineClock::GameTime() + seconds;
    };
    return routine_detail::WaitAwaiter<decltype(set)>{set};
}
// Waits this many seconds of real time.
inline auto WaitForSecondsRealtime(double seconds) {
    auto set = [seconds](RoutineState& st) {
        st.wait = RoutineState::Wait::RealTime;
        st.wakeAt = RoutineClock::RealTime() + seconds;
    };
    return routine_detail::WaitAwaiter<decltype(set)>{set};
}
// Waits until the next frame.
inline auto NextFrame() {
    auto set = [](RoutineState& st) {
        st.wait = RoutineState::Wait::Frame;
        st.frameAfter = RoutineClock::Frame();
    };
    return routine_detail::WaitAwaiter<decltype(set)>{set};
}
// Waits until the condition holds (checked once a frame).
inline auto WaitUntil(std::function<bool()> condition) {
    auto set = [condition](RoutineState& st) {
        st.wait = RoutineState::Wait::Predicate;
        st.predicate = condition;
    };
    return routine_detail::WaitAwaiter<decltype(set)>{set};
}

// Identifies a started routine; 0 is none.
struct RoutineHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};
