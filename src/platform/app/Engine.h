#pragma once
// The frame loop, and the one place that says what runs in each stage of a frame. One frame, in this
// order (the headless runner and the window loop share it):
//
//  1. Fixed steps: while the accumulator holds 0.02 s, FixedUpdate, then the Physics stage
//     (PhysicsWorld steps the world by 0.02 s and delivers the trigger callbacks).
//  2. Input stage: Input applies the queued touches, then the EventSystem delivers pointer down / drag /
//     up.
//  3. Start for components not started yet, then Update.
//  4. Routines stage: timed routines resume.
//  5. Tweens stage: tweens and delayed calls advance; their callbacks run here.
//  6. Animation stage: animators advance and fire events, then the navigation agents and their crowd
//     move (so an agent's walk has the last word on its position).
//  7. LateUpdate.
//  8. Deferred destruction, then a pending scene load, after the SceneUnload stage (the navigation mesh
//     is dropped: the next scene bakes its own).
//  9. Render stage: the renderer draws (only while a GL context is attached).
//
// Engine::Reset runs the Reset stage, where the services drop what they hold, in this order: the
// animators' warnings, the asset database, the layer names and matrix, input, scripted input,
// routines, tweens, the event system's press.
//
// Pause: while the engine is paused no simulated time passes. A paused frame counts as a frame of zero
// length on both clocks and runs only the Input stage (the touches, and the UI, which may resume it),
// deferred destruction with a pending scene load, and the Render stage: no fixed step, no Start, Update
// or LateUpdate, no routine, tween, delayed call, animator or agent moves, so a level stands exactly as
// it was. Whether a frame is paused is settled as it begins. The engine is paused while the window has
// no focus (Input::hasFocus), and for as long as someone holds the pause (SetPaused: the game's "tap to
// continue"). The frame whose Input stage loses the focus flushes the preference store, since a phone
// may end an app that left the screen without another word.
//
// Tests and benchmarks hook in beside the services: a hook of negative order runs before its stage's
// services, any other after them; hooks of one side run in ascending order, then in the order they
// were added.

#include <cstdint>
#include <functional>

namespace fw {

enum class Stage : int32_t {
    Physics = 0,
    Input,
    Routines,
    Tweens,
    Animation,
    Render,
    SceneUnload,  // before a pending scene load replaces the active scene
    Reset,        // Engine::Reset: services drop everything they hold
};

class Engine {
public:
    using Hook = std::function<void()>;

    // Returns an id for RemoveHook. A hook added while hooks run first runs at the next run of its
    // stage; one removed while they run is not called again, even later in the same run.
    static int AddHook(Stage stage, Hook hook, int order = 0);
    static void RemoveHook(int id);

    static void RunFrame(int64_t frameMicros);

    // Holds the pause (true) or lets it go (false); Reset lets it go.
    static void SetPaused(bool paused);
    // Whether the next frame is paused: held, or the window is away.
    static bool IsPaused();
    // Runs `count` frames of exactly 1/60 s.
    static void RunFrames(int count);

    // Back to time zero with no scene and nothing queued (start-up, between tests): runs the Reset stage.
    // Hooks stay.
    static void Reset();

private:
    static void RunGameStages();
};

}  // namespace fw
