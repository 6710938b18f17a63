#pragma once
// Timed routines: C++20 coroutines that belong to a component and resume in the frame's Routines stage
// (after Update, before the tweens).
//
//   fw::Routine Door::Open() {                 // a member function of the component
//       co_await fw::Wait(0.5f);                // half a second of scaled time
//       co_await Slide();                       // another routine, run as a child to its end
//       co_await fw::WaitUntil{[this] { return _latched; }};
//   }
//   _opening = StartRoutine(Open());
//
// Write routines as member functions, or as free functions taking their parameters by value. A capturing
// lambda written as a coroutine dies at the end of the StartRoutine statement, taking its captures with
// it, while the routine lives on; reference parameters dangle the same way.
//
// Contents
//   Routine                       the coroutine type; move-only; owns its frame until it is started
//   Wait, WaitRealtime            resume once that many seconds of scaled / unscaled time have passed
//   NextFrame                     resume in the next frame's Routines stage
//   WaitUntil                     resume in the first Routines stage that finds the condition true
//   co_await another Routine      run it as a child to its end, then continue
//   RoutineHandle                 weak handle of a started routine (Component::StartRoutine)
//   Routines                      the scheduler: the Routines stage, a count, clearing
//
// Timing. Time advances at the start of each frame. A wait of s seconds begun at scaled time t resumes in
// the first Routines stage whose Time::timeMicros() is at least t + round(s * 1e6), and never in the frame
// it began: with frames of 16,667 us a 0.5 s wait begun in frame N (in Update or in the Routines stage)
// resumes in frame N + 30's Routines stage, and a wait of 0 in frame N + 1's. A wait never resumes in the
// Routines stage during which it began, so a routine started or resumed in the stage waits for the next.
//
// Lifetime. StartRoutine runs the routine at once up to its first suspension. The routine ends when its
// body returns, when StopRoutine or StopAllRoutines ends it (before its next step), when an exception
// escapes it (logged as an error), or when its component is destroyed or its object leaves the active
// hierarchy. Ending destroys the coroutine frame, so its locals' destructors run: at once when stopped
// from outside, at its next suspension when the running routine stopped itself, at the next Routines
// stage when the object went away. Disabling a Behaviour does not end its routines. A component stops
// only its own routines: a handle of another component's routine is refused with a warning.

#include <coroutine>
#include <cstdint>
#include <functional>
#include <string>

namespace fw {

class Component;
namespace routine_detail {
struct ChildAwaiter;
}

// Scaled time, so it stretches with Time::timeScale and stops while the scale is 0.
struct Wait {
    explicit Wait(float seconds) : seconds(seconds) {}
    float seconds;
};

// Unscaled time: the same wait whatever the time scale.
struct WaitRealtime {
    explicit WaitRealtime(float seconds) : seconds(seconds) {}
    float seconds;
};

struct NextFrame {};

// Checked once per Routines stage (and once when awaited: a condition that already holds does not
// suspend). An exception thrown by the condition ends the routine like one thrown by its body.
struct WaitUntil {
    std::function<bool()> condition;
};

class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& other) noexcept;
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

private:
    friend class Routines;
    friend struct routine_detail::ChildAwaiter;
    explicit Routine(Handle handle) : _handle(handle) {}

    Handle _handle;  // empty once started (the scheduler or the awaiting parent owns the frame then)
};

namespace routine_detail {

enum class WaitKind : uint8_t { ScaledTime, UnscaledTime, NextFrame, Condition };

// What the innermost routine of a chain is suspended on.
struct WaitState {
    WaitKind kind = WaitKind::NextFrame;
    int64_t dueMicros = 0;                          // on the clock of `kind`
    int64_t frame = 0;                              // Time::frameCount() when it suspended
    uint64_t stage = 0;                             // Routines stages run when it suspended
    const std::function<bool()>* condition = nullptr;  // lives in the awaiting frame
};

// co_await Wait / WaitRealtime / NextFrame.
struct TimedAwaiter {
    Routine::promise_type* promise;
    WaitKind kind;
    int64_t durationMicros;

    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle) const noexcept;
    void await_resume() const noexcept {}
};

// co_await WaitUntil.
struct ConditionAwaiter {
    Routine::promise_type* promise;
    const std::function<bool()>* condition;

    bool await_ready() const;
    void await_suspend(Routine::Handle) const noexcept;
    void await_resume() const noexcept {}
};

// co_await Routine: owns the child's frame until the parent's frame goes.
struct ChildAwaiter {
    Routine child;

    bool await_ready() const noexcept;
    std::coroutine_handle<> await_suspend(Routine::Handle parent) noexcept;
    void await_resume() const noexcept {}
};

struct FinalAwaiter {
    bool await_ready() const noexcept { return false; }
    std::coroutine_handle<> await_suspend(Routine::Handle self) noexcept;
    void await_resume() const noexcept {}
};

}  // namespace routine_detail

struct Routine::promise_type {
    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    // Nothing runs until StartRoutine (or the awaiting parent) resumes it.
    std::suspend_always initial_suspend() noexcept { return {}; }
    routine_detail::FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept;

    // Only these can be awaited: the scheduler has to know what every routine waits for.
    routine_detail::TimedAwaiter await_transform(Wait wait);
    routine_detail::TimedAwaiter await_transform(WaitRealtime wait);
    routine_detail::TimedAwaiter await_transform(NextFrame);
    // By reference: the awaited WaitUntil outlives the suspension, so its condition is not copied.
    routine_detail::ConditionAwaiter await_transform(const WaitUntil& wait);
    routine_detail::ChildAwaiter await_transform(Routine child);

    promise_type* root = this;  // the started routine at the top of this chain of children
    Handle parent;              // the routine awaiting this one as its child

    // Kept on the root only.
    Handle leaf;                        // the innermost routine of the chain, the one to resume
    routine_detail::WaitState wait;
    bool running = false;               // inside a step: its frame must not be destroyed now
    bool ended = false;                 // stopped or failed; destroyed at its next suspension
    bool failed = false;
    std::string failure;                // what the escaping exception said
};

// A weak handle: reads as not running once its routine has ended, however it ended.
class RoutineHandle {
public:
    RoutineHandle() = default;

    bool IsRunning() const;
    explicit operator bool() const { return IsRunning(); }

private:
    friend class Routines;
    RoutineHandle(uint32_t slot, uint32_t generation) : _slot(slot), _generation(generation) {}

    uint32_t _slot = 0;
    uint32_t _generation = 0;  // 0: the empty handle
};

class Routines {
public:
    // The Routines stage of the frame: ends the routines whose owner went away, then resumes the ones
    // that are due. The order is deterministic: by start, except that a new routine takes the turn of
    // one that has ended.
    static void ResumeDue();
    // Routines that have not ended; one whose owner went away has ended, even before the stage cleans it up.
    static int32_t RunningCount();
    // Ends every routine (test fixtures, shut-down).
    static void Clear();

private:
    friend class Component;
    friend class RoutineHandle;

    static RoutineHandle Start(Component& owner, Routine routine);
    static void Stop(const Component& owner, const RoutineHandle& handle);
    static void StopAll(const Component& owner);
    static bool IsRunning(const RoutineHandle& handle);
};

}  // namespace fw
