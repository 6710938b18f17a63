#pragma once
// Tweens and delayed calls: the Tweens stage of the frame (after routines, before animators).
//
//  - A tween starts when it is created and reads its start value then (or when its delay ends). Its first
//    advance is the Tweens stage of the next frame to begin, by that frame's delta time: a tween made
//    during frame N (in Update, in a tween callback, in any stage) first advances in frame N + 1, one made
//    between frames in the frame that follows. Like a routine's wait, its time is the time that has
//    passed since it was made, counted in integer microseconds, so it never falls short: a 0.5 s tween
//    created in Update of frame 1 ends in the Tweens stage of frame 31, on its exact end value, and one
//    created before frame 1 in frame 30's.
//  - Each advance applies the value, then OnWaypointChange (paths), then OnUpdate; the last advance is
//    followed by OnComplete, once. Endless loops never complete.
//  - A tween belongs to the object it animates (the transform's GameObject, or `owner`): when that object
//    is destroyed the tween ends with no callbacks. A tween or delayed call without an owner lives until
//    it is done.
//  - Scaled time by default (Time::timeScale); delayed calls default to unscaled time.
//
// Handles are weak: once the tween is gone every call on its handle does nothing.

#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <vector>

#include "platform/object/Object.h"
#include "platform/object/Transform.h"
#include "platform/tween/Ease.h"

namespace fw {

enum class LoopType : int32_t {
    Restart = 0,      // every cycle runs from the start value again
    Yoyo = 1,         // odd cycles run backwards
    Incremental = 2,  // every cycle adds the change of one cycle to where the last ended
};

class TweenHandle {
public:
    TweenHandle() = default;

    // settings (chainable)
    TweenHandle& SetEase(Ease ease);  // Ease::EaseOutQuad unless set; shakes default to Ease::Linear
    // `loops` full cycles; -1 (or any negative) loops forever; 0 counts as 1.
    TweenHandle& SetLoops(int32_t loops, LoopType type = LoopType::Restart);
    // Waits `seconds` before starting; the start value is read when the wait ends. Only before the first
    // advance.
    TweenHandle& SetDelay(float seconds);
    TweenHandle& SetUnscaled(bool unscaled = true);
    TweenHandle& OnUpdate(std::function<void()> callback);
    TweenHandle& OnComplete(std::function<void()> callback);
    // Paths only: waypoint 0 is the start position, reported on the first advance; points[i] is waypoint
    // i + 1, reported when it is reached.
    TweenHandle& OnWaypointChange(std::function<void(int32_t)> callback);

    // control
    void Pause();
    void Play();
    // Stops where it stands; no OnComplete.
    void Kill();
    // Jumps to the end value (of the last cycle; of the current one when endless), runs OnUpdate and
    // OnComplete, and ends. A delayed call runs its callback now.
    void Complete();

    // state
    bool IsActive() const;   // alive and its owner too (paused or waiting out a delay counts)
    bool IsPlaying() const;  // active and not paused
    float Elapsed() const;   // seconds since the delay ended, over every cycle
    float Duration() const;  // seconds of one cycle

    bool operator==(const TweenHandle&) const = default;

private:
    friend struct TweenHandleAccess;
    TweenHandle(uint32_t index, uint32_t generation) : _index(index), _generation(generation) {}

    uint32_t _index = 0;
    uint32_t _generation = 0;  // 0 never names a tween
};

using DelayedCall = TweenHandle;

namespace Tweens {

// transforms (owned by the transform's GameObject)
TweenHandle Move(Transform& t, glm::vec3 to, float duration);  // world position
TweenHandle LocalMove(Transform& t, glm::vec3 to, float duration);
// One axis (0 x, 1 y, 2 z); the other two stay free for anything else to move.
TweenHandle MoveAxis(Transform& t, int32_t axis, float to, float duration);  // world
TweenHandle LocalMoveAxis(Transform& t, int32_t axis, float to, float duration);
TweenHandle Rotate(Transform& t, glm::quat to, float duration);  // world, the shortest way
TweenHandle Rotate(Transform& t, glm::vec3 eulerTo, float duration);
TweenHandle LocalRotate(Transform& t, glm::quat to, float duration);
TweenHandle LocalRotate(Transform& t, glm::vec3 eulerTo, float duration);
// Adds `degrees` about `localAxis`. Restart and Incremental loops both continue from where the last
// cycle ended, so endless loops spin without a jump.
TweenHandle LocalAxisRotate(Transform& t, glm::vec3 localAxis, float degrees, float duration);
TweenHandle Scale(Transform& t, glm::vec3 to, float duration);  // local scale
TweenHandle Scale(Transform& t, float to, float duration);
// Shakes the local rotation by up to `strength` degrees per axis, `vibrato` shakes a second, each
// turning up to `randomness` degrees (0..180) away from the opposite of the last; `fadeOut` lowers the
// strength to zero over the duration. Ends exactly on the start rotation; started while another shake
// runs on the same transform, it starts from (and ends on) that shake's start rotation, so shakes that
// overlap never walk the transform away. Draws from fw::Random when created.
TweenHandle ShakeRotation(Transform& t, float duration, glm::vec3 strength, int32_t vibrato = 10,
                          float randomness = 90.0f, bool fadeOut = true);
// Straight lines from the current position through `points`, at a speed constant along the length (the
// ease shapes progress along the whole length). Waypoint numbering: see OnWaypointChange.
TweenHandle Path(Transform& t, std::vector<glm::vec3> points, float duration, Space space = Space::World);
// Turns (world rotation) to face `worldPoint` from where the transform stands at the start.
TweenHandle LookAt(Transform& t, glm::vec3 worldPoint, float duration);

// values through a getter and a setter (owned by `owner`; none: lives until done)
TweenHandle Float(std::function<float()> get, std::function<void(float)> set, float to, float duration,
                  const Object* owner);
TweenHandle Vector2(std::function<glm::vec2()> get, std::function<void(glm::vec2)> set, glm::vec2 to, float duration,
                    const Object* owner);
TweenHandle Vector3(std::function<glm::vec3()> get, std::function<void(glm::vec3)> set, glm::vec3 to, float duration,
                    const Object* owner);
TweenHandle Value(float from, float to, float duration, std::function<void(float)> onValue, const Object* owner);

// Runs `callback` once `seconds` have passed (0: in the next frame's tween update).
DelayedCall After(float seconds, std::function<void()> callback, const Object* owner = nullptr, bool unscaled = true);

// Every tween and delayed call owned by `owner` (transform tweens: by the GameObject), killed or completed.
void KillAll(const Object& owner, bool complete = false);
// Tweens and delayed calls still to run (those of a destroyed owner no longer count), and the delayed
// calls among them: what a soak watches for work left behind by a level.
int32_t ActiveCount();
int32_t DelayedCallCount();

// The Tweens stage of the frame (Engine.cpp runs it).
void Update();
// Drops everything without callbacks (tests). Scene changes need no call: ownership ends those tweens.
void Clear();

}  // namespace Tweens
}  // namespace fw
