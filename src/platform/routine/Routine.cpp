#include "platform/routine/Routine.h"

#include <algorithm>
#include <exception>
#include <functional>
#include <utility>
#include <vector>

#include "platform/log/Log.h"
#include "platform/object/Lifecycle.h"
#include "platform/time/Time.h"

namespace fw {
namespace {

using routine_detail::WaitKind;
using routine_detail::WaitState;

// One started routine. Slots are reused; the generation tells a handle to a reused slot from a live one.
struct Slot {
    Routine::Handle root;  // none while the slot is free
    ObjectId owner;
    uint32_t epoch = 0;    // the owner's activation epoch at start
    uint32_t generation = 1;
};

struct Scheduler {
    std::vector<Slot> slots;  // in start order, except that a new routine reuses a free slot
    std::vector<uint32_t> freeSlots;
    uint64_t stage = 0;       // Routines stages begun so far
    bool inStage = false;
};

Scheduler& scheduler() {
    static Scheduler s;
    return s;
}

Component* OwnerOf(const Slot& slot) { return static_cast<Component*>(Object::Resolve(slot.owner)); }

// The owner still exists and has not left the active hierarchy since the routine started.
bool OwnerHolds(const Slot& slot) {
    const Component* owner = OwnerOf(slot);
    return owner && owner->ActivationEpoch() == slot.epoch;
}

const Slot* Find(uint32_t slot, uint32_t generation) {
    const Scheduler& s = scheduler();
    if (generation == 0 || slot >= s.slots.size()) return nullptr;
    const Slot& found = s.slots[slot];
    return found.root && found.generation == generation ? &found : nullptr;
}

// Frees the slot before destroying the frame: the locals' destructors may start or stop routines.
void End(uint32_t index) {
    Scheduler& s = scheduler();
    Slot& slot = s.slots[index];
    const Routine::Handle root = std::exchange(slot.root, {});
    if (++slot.generation == 0) slot.generation = 1;
    s.freeSlots.push_back(index);
    root.destroy();
}

// Ends it now, or at its next suspension when it is the one running (it stopped itself, or a routine it
// started did).
void Kill(uint32_t index) {
    Routine::promise_type& promise = scheduler().slots[index].root.promise();
    if (promise.running) {
        promise.ended = true;
        return;
    }
    End(index);
}

void ReportFailure(const Slot& slot, const Routine::promise_type& promise) {
    const Component* owner = OwnerOf(slot);
    Log::Error("A routine of '{}' ended with an exception: {}", owner ? owner->gameObject().name : "(destroyed)",
               promise.failure);
}

// Runs the chain's innermost routine up to its next suspension, then ends the routine if it returned,
// failed, was stopped meanwhile or lost its owner.
void Step(uint32_t index) {
    const Routine::Handle root = scheduler().slots[index].root;
    Routine::promise_type& promise = root.promise();
    promise.running = true;
    promise.leaf.resume();
    promise.running = false;
    // Re-read: routines started during the step may have moved the slots.
    const Slot& slot = scheduler().slots[index];
    if (promise.failed) ReportFailure(slot, promise);
    if (root.done() || promise.ended || !OwnerHolds(slot)) End(index);
}

void Fail(Routine::promise_type& promise, std::exception_ptr error) {
    promise.ended = true;
    promise.failed = true;
    try {
        std::rethrow_exception(std::move(error));
    } catch (const std::exception& e) {
        promise.failure = e.what();
    } catch (...) {
        promise.failure = "an exception that is not a std::exception";
    }
}

// A waiting condition is evaluated from the stage, outside the coroutine, so its exceptions are caught
// here. It may stop its own routine, whose frame holds the condition: it counts as running meanwhile.
bool ConditionHolds(uint32_t index) {
    Routine::promise_type& promise = scheduler().slots[index].root.promise();
    promise.running = true;
    bool holds = false;
    try {
        holds = (*promise.wait.condition)();
    } catch (...) {
        Fail(promise, std::current_exception());
    }
    promise.running = false;
    if (promise.failed) ReportFailure(scheduler().slots[index], promise);
    return holds && !promise.ended;
}

bool IsDue(uint32_t index) {
    const Scheduler& s = scheduler();
    const WaitState& wait = s.slots[index].root.promise().wait;
    if (wait.stage >= s.stage) return false;  // suspended during this stage
    switch (wait.kind) {
        case WaitKind::ScaledTime:
            return Time::frameCount() > wait.frame && Time::timeMicros() >= wait.dueMicros;
        case WaitKind::UnscaledTime:
            return Time::frameCount() > wait.frame && Time::unscaledTimeMicros() >= wait.dueMicros;
        case WaitKind::NextFrame:
            return Time::frameCount() > wait.frame;
        case WaitKind::Condition:
            return ConditionHolds(index);
    }
    return false;
}

void Record(Routine::promise_type& promise, WaitKind kind, int64_t dueMicros,
            const std::function<bool()>* condition) {
    promise.root->wait = WaitState{kind, dueMicros, Time::frameCount(), scheduler().stage, condition};
}

}  // namespace

// Routine ------------------------------------------------------------------------------------------------

Routine::Routine(Routine&& other) noexcept : _handle(std::exchange(other._handle, {})) {}

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (_handle) _handle.destroy();
        _handle = std::exchange(other._handle, {});
    }
    return *this;
}

Routine::~Routine() {
    if (_handle) _handle.destroy();
}

void Routine::promise_type::unhandled_exception() noexcept { Fail(*root, std::current_exception()); }

routine_detail::TimedAwaiter Routine::promise_type::await_transform(Wait wait) {
    return {this, WaitKind::ScaledTime, Time::ToMicros(wait.seconds)};
}

routine_detail::TimedAwaiter Routine::promise_type::await_transform(WaitRealtime wait) {
    return {this, WaitKind::UnscaledTime, Time::ToMicros(wait.seconds)};
}

routine_detail::TimedAwaiter Routine::promise_type::await_transform(NextFrame) {
    return {this, WaitKind::NextFrame, 0};
}

routine_detail::ConditionAwaiter Routine::promise_type::await_transform(const WaitUntil& wait) {
    return {this, &wait.condition};
}

routine_detail::ChildAwaiter Routine::promise_type::await_transform(Routine child) { return {std::move(child)}; }

namespace routine_detail {

void TimedAwaiter::await_suspend(Routine::Handle) const noexcept {
    const int64_t now = kind == WaitKind::UnscaledTime ? Time::unscaledTimeMicros() : Time::timeMicros();
    Record(*promise, kind, now + durationMicros, nullptr);
}

// A stopped routine suspends here instead, so that it ends before its next step.
bool ConditionAwaiter::await_ready() const { return !promise->root->ended && (*condition)(); }

void ConditionAwaiter::await_suspend(Routine::Handle) const noexcept {
    Record(*promise, WaitKind::Condition, 0, condition);
}

bool ChildAwaiter::await_ready() const noexcept { return !child._handle; }

std::coroutine_handle<> ChildAwaiter::await_suspend(Routine::Handle parent) noexcept {
    Routine::promise_type& root = *parent.promise().root;
    if (root.ended) return std::noop_coroutine();
    Routine::promise_type& promise = child._handle.promise();
    promise.root = &root;
    promise.parent = parent;
    root.leaf = child._handle;
    return child._handle;
}

// A finished child hands over to its parent at once; a finished (or ended) chain goes back to the stage.
std::coroutine_handle<> FinalAwaiter::await_suspend(Routine::Handle self) noexcept {
    Routine::promise_type& promise = self.promise();
    if (!promise.parent || promise.root->ended) return std::noop_coroutine();
    promise.root->leaf = promise.parent;
    return promise.parent;
}

}  // namespace routine_detail

// RoutineHandle, Routines --------------------------------------------------------------------------------

bool RoutineHandle::IsRunning() const { return Routines::IsRunning(*this); }

bool Routines::IsRunning(const RoutineHandle& handle) {
    const Slot* slot = Find(handle._slot, handle._generation);
    return slot && !slot->root.promise().ended && OwnerHolds(*slot);
}

void Routines::ResumeDue() {
    Scheduler& s = scheduler();
    if (s.inStage) return;  // a routine called the stage itself
    s.inStage = true;
    ++s.stage;
    // Slots added during the walk wait for the next stage; reused ones were suspended in this stage.
    const size_t count = s.slots.size();
    for (uint32_t i = 0; i < count; ++i) {
        const Slot& slot = s.slots[i];
        if (!slot.root) continue;
        if (slot.root.promise().ended || !OwnerHolds(slot)) {
            End(i);
            continue;
        }
        if (!IsDue(i)) {
            if (s.slots[i].root && s.slots[i].root.promise().ended) End(i);
            continue;
        }
        Step(i);
    }
    s.inStage = false;
}

int32_t Routines::RunningCount() {
    int32_t count = 0;
    for (const Slot& slot : scheduler().slots)
        if (slot.root && !slot.root.promise().ended && OwnerHolds(slot)) ++count;
    return count;
}

void Routines::Clear() {
    Scheduler& s = scheduler();
    for (uint32_t i = 0; i < s.slots.size(); ++i)
        if (s.slots[i].root) Kill(i);
    // Every slot is free now: hand them out lowest first, so that the next session's routines resume
    // in the order they were started, as in a fresh process.
    std::sort(s.freeSlots.begin(), s.freeSlots.end(), std::greater<uint32_t>());
}

RoutineHandle Routines::Start(Component& owner, Routine routine) {
    const std::string& name = owner.gameObject().name;
    if (!routine._handle) {
        Log::Error("StartRoutine on '{}' was given an empty routine", name);
        return {};
    }
    if (!owner.IsAwake() || owner.IsDestroying() || !Lifecycle::IsLive(owner.gameObject())) {
        Log::Error("A routine cannot start on '{}': the object is not active", name);
        return {};
    }
    Scheduler& s = scheduler();
    uint32_t index = 0;
    if (!s.freeSlots.empty()) {
        index = s.freeSlots.back();
        s.freeSlots.pop_back();
    } else {
        index = uint32_t(s.slots.size());
        s.slots.emplace_back();
    }
    Slot& slot = s.slots[index];
    slot.root = std::exchange(routine._handle, {});
    slot.owner = owner.Id();
    slot.epoch = owner.ActivationEpoch();
    slot.root.promise().leaf = slot.root;
    const RoutineHandle handle(index, slot.generation);
    Step(index);
    return handle;
}

void Routines::Stop(const Component& owner, const RoutineHandle& handle) {
    const Slot* slot = Find(handle._slot, handle._generation);
    if (!slot) return;  // ended already, or the empty handle
    if (slot->owner != owner.Id()) {
        Log::Warning("StopRoutine on '{}' was given a routine of another component; it keeps running",
                     owner.gameObject().name);
        return;
    }
    Kill(handle._slot);
}

void Routines::StopAll(const Component& owner) {
    Scheduler& s = scheduler();
    // Index by index: destructors of the ended frames may start routines and grow the table.
    for (uint32_t i = 0; i < s.slots.size(); ++i)
        if (s.slots[i].root && s.slots[i].owner == owner.Id()) Kill(i);
}

// Component ----------------------------------------------------------------------------------------------

RoutineHandle Component::StartRoutine(Routine routine) { return Routines::Start(*this, std::move(routine)); }

void Component::StopRoutine(const RoutineHandle& handle) { Routines::Stop(*this, handle); }

void Component::StopAllRoutines() { Routines::StopAll(*this); }

}  // namespace fw
