#include "platform/tween/Tween.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "platform/math/Math.h"
#include "platform/object/GameObject.h"
#include "platform/time/Time.h"
#include "platform/tween/TweenState.h"

namespace fw {

struct TweenHandleAccess {
    static TweenHandle Make(uint32_t index, uint32_t generation) { return {index, generation}; }
    static uint32_t Index(const TweenHandle& handle) { return handle._index; }
    static uint32_t Generation(const TweenHandle& handle) { return handle._generation; }
};

namespace {

// Records are boxed so that their addresses survive the pool growing while a callback creates tweens;
// they are reused, never freed, so a record stays valid memory however a callback ends it.
struct Pool {
    std::vector<std::unique_ptr<TweenState>> records;
    std::vector<uint32_t> freeRecords;
    std::vector<uint32_t> running;  // in creation order; ended ones leave at the next Compact
    // Above zero while records are walked or callbacks run: ended records are then only marked, and
    // released by the outermost walk.
    int32_t busy = 0;
};

Pool& pool() {
    static Pool p;
    return p;
}

class BusyScope {
public:
    BusyScope() { ++pool().busy; }
    ~BusyScope() { --pool().busy; }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;
};

TweenState* Find(const TweenHandle& handle) {
    Pool& p = pool();
    const uint32_t index = TweenHandleAccess::Index(handle);
    if (index >= p.records.size()) return nullptr;
    TweenState& tween = *p.records[index];
    return tween.alive && tween.generation == TweenHandleAccess::Generation(handle) ? &tween : nullptr;
}

bool OwnerAlive(const TweenState& tween) {
    return !tween.owner || Object::Resolve(tween.owner) != nullptr;
}

void Release(TweenState& tween) {
    const uint32_t next = tween.generation + 1 == 0 ? 1 : tween.generation + 1;
    tween = TweenState{};
    tween.generation = next;
}

// Drops ended records from the running list. Only outside every walk and callback.
void Compact() {
    Pool& p = pool();
    size_t kept = 0;
    for (const uint32_t index : p.running) {
        TweenState& tween = *p.records[index];
        if (tween.alive) {
            p.running[kept++] = index;
        } else {
            Release(tween);
            p.freeRecords.push_back(index);
        }
    }
    p.running.resize(kept);
}

// Still the same tween, alive, with a live owner. An owner destroyed from a callback ends the tween
// here, with no further callbacks.
bool StillRunning(TweenState& tween, uint32_t generation) {
    if (!tween.alive || tween.generation != generation) return false;
    if (OwnerAlive(tween)) return true;
    tween.alive = false;
    return false;
}

// Calls a callback held by the record without copying it. It is moved out for the call, so that the
// callback may replace itself, or end its tween, while it runs.
template <class Callback, class... Args>
void Invoke(TweenState& tween, Callback TweenState::*member, Args... args) {
    if (!(tween.*member)) return;
    const uint32_t generation = tween.generation;
    Callback callback = std::move(tween.*member);
    tween.*member = nullptr;
    callback(args...);
    if (tween.generation == generation && !(tween.*member)) tween.*member = std::move(callback);
}

// Reports every waypoint between the last reported and the one just reached, in order, so a fast
// tween that passes several in one frame still reports each.
bool StepWaypoints(TweenState& tween, int32_t target, uint32_t generation) {
    while (tween.waypoint != target) {
        tween.waypoint += target > tween.waypoint ? 1 : -1;
        Invoke(tween, &TweenState::onWaypointChange, tween.waypoint);
        if (!StillRunning(tween, generation)) return false;
    }
    return true;
}

bool ReportWaypoints(TweenState& tween, int64_t cycle, uint32_t generation) {
    const bool yoyo = tween.loopType == LoopType::Yoyo;
    if (tween.waypoint >= 0 && cycle != tween.waypointCycle) {
        // The cycle we left is finished first: forwards it ended on the last point, a yoyo's backward
        // cycle on the start.
        const bool leftBackwards = yoyo && tween.waypointCycle % 2 == 1;
        const int32_t end = leftBackwards ? 0 : int32_t(tween.pathPoints.size()) - 1;
        if (!StepWaypoints(tween, end, generation)) return false;
        // Restart and Incremental jump back to the start, which is reached anew; a yoyo turns round.
        if (!yoyo) tween.waypoint = -1;
    }
    tween.waypointCycle = cycle;
    return StepWaypoints(tween, tween.reachedWaypoint, generation);
}

// Applies one point of the timeline and its callbacks. False when the tween ended on the way.
bool Show(TweenState& tween, int64_t cycle, float progress) {
    const uint32_t generation = tween.generation;
    if (!ApplyProgress(tween, cycle, progress)) {
        tween.alive = false;
        return false;
    }
    if (tween.kind == TweenKind::Path && !ReportWaypoints(tween, cycle, generation)) return false;
    Invoke(tween, &TweenState::onUpdate);
    return StillRunning(tween, generation);
}

// The end: the end value of the last cycle (of the current one when endless), OnUpdate, then OnComplete.
void Finish(TweenState& tween) {
    const int64_t duration = tween.durationMicros;
    const int64_t lastCycle = tween.loops >= 0 ? tween.loops - 1 : (duration > 0 ? tween.elapsedMicros / duration : 0);
    if (!Show(tween, lastCycle, 1.0f)) return;
    tween.alive = false;
    // Not restored afterwards: the record has ended.
    std::function<void()> callback = std::move(tween.onComplete);
    tween.onComplete = nullptr;
    if (callback) callback();
}

// A shake begun while another shakes the same transform rests where that one rests, not on the pose
// it has tilted to: otherwise every overlapping shake would leave the transform a little further off.
void ShareShakeRest(TweenState& tween) {
    // Not begun yet itself, so it is never its own match.
    for (const uint32_t index : pool().running) {
        const TweenState& other = *pool().records[index];
        if (other.alive && other.started && other.kind == TweenKind::Shake && other.target == tween.target &&
            OwnerAlive(other)) {
            tween.fromRotation = other.fromRotation;
            return;
        }
    }
}

bool Begin(TweenState& tween) {
    if (tween.started) return true;
    if (!CaptureStart(tween)) {
        tween.alive = false;
        return false;
    }
    if (tween.kind == TweenKind::Shake) ShareShakeRest(tween);
    tween.started = true;
    return true;
}

void Advance(TweenState& tween, int64_t deltaMicros) {
    if (!tween.alive) return;
    if (!OwnerAlive(tween)) {
        tween.alive = false;
        return;
    }
    if (tween.paused) return;
    tween.advanced = true;
    if (tween.delayMicros > 0) {
        if (deltaMicros < tween.delayMicros) {
            tween.delayMicros -= deltaMicros;
            return;
        }
        // What is left of the frame after the delay counts, so the delay and the tween add up exactly.
        deltaMicros -= tween.delayMicros;
        tween.delayMicros = 0;
    }
    if (!Begin(tween)) return;
    tween.elapsedMicros += deltaMicros;

    const int64_t duration = tween.durationMicros;
    const int64_t cycle = duration > 0 ? tween.elapsedMicros / duration : 0;
    if (tween.loops >= 0 && (duration == 0 || cycle >= tween.loops)) {
        Finish(tween);
        return;
    }
    const float progress =
        duration > 0 ? float(double(tween.elapsedMicros - cycle * duration) / double(duration)) : 1.0f;
    Show(tween, cycle, progress);
}

// A new running record; its start value is read by the caller's setup through Begin.
TweenState& Create(TweenKind kind, ObjectId owner, float seconds, TweenHandle& handle) {
    Pool& p = pool();
    uint32_t index;
    if (!p.freeRecords.empty()) {
        index = p.freeRecords.back();
        p.freeRecords.pop_back();
    } else {
        index = uint32_t(p.records.size());
        p.records.push_back(std::make_unique<TweenState>());
    }
    p.running.push_back(index);
    TweenState& tween = *p.records[index];
    tween.alive = true;
    tween.kind = kind;
    tween.owner = owner;
    tween.durationMicros = Time::ToMicros(seconds);
    tween.createdFrame = Time::frameCount();
    handle = TweenHandleAccess::Make(index, tween.generation);
    return tween;
}

ObjectId IdOf(const Object* object) {
    return object ? object->Id() : ObjectId{};
}

TweenHandle TransformTween(Transform& t, TweenKind kind, float seconds, glm::vec3 to) {
    TweenHandle handle;
    TweenState& tween = Create(kind, t.gameObject().Id(), seconds, handle);
    tween.target = t.Id();
    tween.to = to;
    return handle;
}

TweenHandle RotationTween(Transform& t, TweenKind kind, glm::quat to, float seconds) {
    TweenHandle handle;
    TweenState& tween = Create(kind, t.gameObject().Id(), seconds, handle);
    tween.target = t.Id();
    tween.toRotation = glm::normalize(to);
    Begin(tween);
    return handle;
}

TweenHandle Started(TweenHandle handle) {
    if (TweenState* tween = Find(handle)) Begin(*tween);
    return handle;
}

TweenHandle AxisTween(Transform& t, TweenKind kind, int32_t axis, float to, float seconds) {
    glm::vec3 target{0.0f};
    target[std::clamp(axis, 0, 2)] = to;
    TweenHandle handle = TransformTween(t, kind, seconds, target);
    Find(handle)->axis = std::clamp(axis, 0, 2);
    return Started(handle);
}

// Value tweens all run on three components; a float or a vec2 uses the first one or two.
glm::vec3 Widen(float value) {
    return {value, 0.0f, 0.0f};
}
glm::vec3 Widen(const glm::vec2& value) {
    return {value, 0.0f};
}
void Narrow(const glm::vec3& wide, float& value) {
    value = wide.x;
}
void Narrow(const glm::vec3& wide, glm::vec2& value) {
    value = glm::vec2(wide);
}

template <class T>
std::function<glm::vec3()> WidenGetter(std::function<T()> get) {
    if (!get) return {};
    return [get = std::move(get)] { return Widen(get()); };
}

template <class T>
std::function<void(glm::vec3)> WidenSetter(std::function<void(T)> set) {
    if (!set) return {};
    return [set = std::move(set)](glm::vec3 wide) {
        T value;
        Narrow(wide, value);
        set(value);
    };
}

TweenHandle ValueTween(std::function<glm::vec3()> get, std::function<void(glm::vec3)> set, glm::vec3 to, float seconds,
                       const Object* owner) {
    TweenHandle handle;
    TweenState& tween = Create(TweenKind::Value, IdOf(owner), seconds, handle);
    tween.get = std::move(get);
    tween.set = std::move(set);
    tween.to = to;
    return Started(handle);
}

}  // namespace

// settings

TweenHandle& TweenHandle::SetEase(Ease ease) {
    if (TweenState* tween = Find(*this)) tween->ease = ease;
    return *this;
}

TweenHandle& TweenHandle::SetLoops(int32_t loops, LoopType type) {
    if (TweenState* tween = Find(*this)) {
        tween->loops = loops < 0 ? -1 : std::max(loops, 1);
        tween->loopType = type;
    }
    return *this;
}

TweenHandle& TweenHandle::SetDelay(float seconds) {
    TweenState* tween = Find(*this);
    if (!tween || tween->advanced) return *this;
    tween->delayMicros = Time::ToMicros(seconds);
    // The start value is read again when the delay ends: the target may have moved meanwhile.
    if (tween->delayMicros > 0) tween->started = false;
    return *this;
}

TweenHandle& TweenHandle::SetUnscaled(bool unscaled) {
    if (TweenState* tween = Find(*this)) tween->unscaled = unscaled;
    return *this;
}

TweenHandle& TweenHandle::OnUpdate(std::function<void()> callback) {
    if (TweenState* tween = Find(*this)) tween->onUpdate = std::move(callback);
    return *this;
}

TweenHandle& TweenHandle::OnComplete(std::function<void()> callback) {
    if (TweenState* tween = Find(*this)) tween->onComplete = std::move(callback);
    return *this;
}

TweenHandle& TweenHandle::OnWaypointChange(std::function<void(int32_t)> callback) {
    if (TweenState* tween = Find(*this)) tween->onWaypointChange = std::move(callback);
    return *this;
}

// control

void TweenHandle::Pause() {
    if (TweenState* tween = Find(*this)) tween->paused = true;
}

void TweenHandle::Play() {
    if (TweenState* tween = Find(*this)) tween->paused = false;
}

void TweenHandle::Kill() {
    if (TweenState* tween = Find(*this)) tween->alive = false;
}

void TweenHandle::Complete() {
    TweenState* tween = Find(*this);
    if (!tween) return;
    if (!OwnerAlive(*tween)) {
        tween->alive = false;
        return;
    }
    const BusyScope busy;
    if (Begin(*tween)) Finish(*tween);
}

// state

bool TweenHandle::IsActive() const {
    const TweenState* tween = Find(*this);
    return tween && OwnerAlive(*tween);
}

bool TweenHandle::IsPlaying() const {
    return IsActive() && !Find(*this)->paused;
}

float TweenHandle::Elapsed() const {
    const TweenState* tween = Find(*this);
    return tween ? float(double(tween->elapsedMicros) / Time::MicrosPerSecond) : 0.0f;
}

float TweenHandle::Duration() const {
    const TweenState* tween = Find(*this);
    return tween ? float(double(tween->durationMicros) / Time::MicrosPerSecond) : 0.0f;
}

namespace Tweens {

// transforms

TweenHandle Move(Transform& t, glm::vec3 to, float duration) {
    return Started(TransformTween(t, TweenKind::Position, duration, to));
}

TweenHandle LocalMove(Transform& t, glm::vec3 to, float duration) {
    return Started(TransformTween(t, TweenKind::LocalPosition, duration, to));
}

TweenHandle MoveAxis(Transform& t, int32_t axis, float to, float duration) {
    return AxisTween(t, TweenKind::Position, axis, to, duration);
}

TweenHandle LocalMoveAxis(Transform& t, int32_t axis, float to, float duration) {
    return AxisTween(t, TweenKind::LocalPosition, axis, to, duration);
}

TweenHandle Rotate(Transform& t, glm::quat to, float duration) {
    return RotationTween(t, TweenKind::Rotation, to, duration);
}

TweenHandle Rotate(Transform& t, glm::vec3 eulerTo, float duration) {
    return RotationTween(t, TweenKind::Rotation, Euler(eulerTo), duration);
}

TweenHandle LocalRotate(Transform& t, glm::quat to, float duration) {
    return RotationTween(t, TweenKind::LocalRotation, to, duration);
}

TweenHandle LocalRotate(Transform& t, glm::vec3 eulerTo, float duration) {
    return RotationTween(t, TweenKind::LocalRotation, Euler(eulerTo), duration);
}

TweenHandle LocalAxisRotate(Transform& t, glm::vec3 localAxis, float degrees, float duration) {
    TweenHandle handle = TransformTween(t, TweenKind::LocalAxisRotation, duration, glm::vec3(0.0f));
    TweenState& tween = *Find(handle);
    tween.rotationAxis = localAxis;
    tween.degrees = degrees;
    return Started(handle);
}

TweenHandle Scale(Transform& t, glm::vec3 to, float duration) {
    return Started(TransformTween(t, TweenKind::LocalScale, duration, to));
}

TweenHandle Scale(Transform& t, float to, float duration) {
    return Scale(t, glm::vec3(to), duration);
}

TweenHandle ShakeRotation(Transform& t, float duration, glm::vec3 strength, int32_t vibrato, float randomness,
                          bool fadeOut) {
    TweenHandle handle = TransformTween(t, TweenKind::Shake, duration, glm::vec3(0.0f));
    TweenState& tween = *Find(handle);
    // The keys already give the motion its shape; an ease on top would bunch the shakes at one end.
    tween.ease = Ease::Linear;
    BuildShake(tween, strength, vibrato, randomness, fadeOut);
    return Started(handle);
}

TweenHandle Path(Transform& t, std::vector<glm::vec3> points, float duration, Space space) {
    TweenHandle handle = TransformTween(t, TweenKind::Path, duration, glm::vec3(0.0f));
    TweenState& tween = *Find(handle);
    tween.space = space;
    tween.pathPoints.reserve(points.size() + 1);
    tween.pathPoints.push_back(glm::vec3(0.0f));  // the start, read by Begin
    tween.pathPoints.insert(tween.pathPoints.end(), points.begin(), points.end());
    return Started(handle);
}

TweenHandle LookAt(Transform& t, glm::vec3 worldPoint, float duration) {
    TweenHandle handle = TransformTween(t, TweenKind::Rotation, duration, worldPoint);
    Find(handle)->lookAt = true;
    return Started(handle);
}

// values

TweenHandle Float(std::function<float()> get, std::function<void(float)> set, float to, float duration,
                  const Object* owner) {
    return ValueTween(WidenGetter(std::move(get)), WidenSetter(std::move(set)), glm::vec3(to, 0.0f, 0.0f), duration,
                      owner);
}

TweenHandle Vector2(std::function<glm::vec2()> get, std::function<void(glm::vec2)> set, glm::vec2 to, float duration,
                    const Object* owner) {
    return ValueTween(WidenGetter(std::move(get)), WidenSetter(std::move(set)), glm::vec3(to, 0.0f), duration, owner);
}

TweenHandle Vector3(std::function<glm::vec3()> get, std::function<void(glm::vec3)> set, glm::vec3 to, float duration,
                    const Object* owner) {
    return ValueTween(std::move(get), std::move(set), to, duration, owner);
}

TweenHandle Value(float from, float to, float duration, std::function<void(float)> onValue, const Object* owner) {
    TweenHandle handle = ValueTween({}, WidenSetter(std::move(onValue)), glm::vec3(to, 0.0f, 0.0f), duration, owner);
    Find(handle)->from = glm::vec3(from, 0.0f, 0.0f);
    return handle;
}

DelayedCall After(float seconds, std::function<void()> callback, const Object* owner, bool unscaled) {
    TweenHandle handle;
    TweenState& tween = Create(TweenKind::Call, IdOf(owner), seconds, handle);
    tween.onComplete = std::move(callback);
    tween.unscaled = unscaled;
    tween.ease = Ease::Linear;
    tween.started = true;
    return handle;
}

// all tweens

void KillAll(const Object& owner, bool complete) {
    Pool& p = pool();
    const BusyScope busy;
    const ObjectId id = owner.Id();
    // By index, up to the count at the start: completing one may create more, which are not ours to end.
    const size_t count = p.running.size();
    for (size_t i = 0; i < count; ++i) {
        TweenState& tween = *p.records[p.running[i]];
        if (!tween.alive || tween.owner != id) continue;
        if (complete && Begin(tween))
            Finish(tween);
        else
            tween.alive = false;
    }
}

namespace {

int32_t CountActive(bool callsOnly) {
    int32_t count = 0;
    for (const uint32_t index : pool().running) {
        const TweenState& tween = *pool().records[index];
        if (tween.alive && OwnerAlive(tween) && (!callsOnly || tween.kind == TweenKind::Call)) ++count;
    }
    return count;
}

}  // namespace

int32_t ActiveCount() { return CountActive(false); }

int32_t DelayedCallCount() { return CountActive(true); }

void Update() {
    Pool& p = pool();
    // Deltas in whole microseconds: the float seconds of Time hold them exactly enough to round back.
    const int64_t scaled = Time::ToMicros(Time::deltaTime());
    const int64_t unscaled = Time::ToMicros(Time::unscaledDeltaTime());
    const int64_t frame = Time::frameCount();
    {
        const BusyScope busy;
        // The frame's time began before a tween made during the frame, in Update or in a callback of
        // this walk: it first advances next frame, so its time never falls short of its duration.
        for (size_t i = 0; i < p.running.size(); ++i) {
            TweenState& tween = *p.records[p.running[i]];
            if (tween.createdFrame < frame) Advance(tween, tween.unscaled ? unscaled : scaled);
        }
    }
    if (p.busy == 0) Compact();
}

void Clear() {
    Pool& p = pool();
    for (const uint32_t index : p.running) p.records[index]->alive = false;
    if (p.busy == 0) Compact();
}

}  // namespace Tweens
}  // namespace fw
