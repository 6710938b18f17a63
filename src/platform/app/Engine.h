#pragma once
// The frame loop. One frame, in this order (the headless runner and the window loop share it):
//
//  1. Fixed steps: while the accumulator holds 0.02 s, FixedUpdate, then the Physics stage (step the
//     world by 0.02 s, deliver trigger callbacks).
//  2. Input stage: poll touches; the UI event system delivers pointer down / drag / up.
//  3. Start for components not started yet, then Update.
//  4. Routines stage: timed routines resume.
//  5. Tweens stage: tweens and delayed calls advance; their callbacks run here.
//  6. Animation stage: animators advance and fire events; navigation agents move.
//  7. LateUpdate.
//  8. Deferred destruction, then a pending scene load.
//  9. Render stage (window builds only).
//
// Engine services hook themselves into their stage (platform/physics, input, routine, tween, anim, nav,
// render), so the loop itself knows none of them.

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

    // Hooks of one stage run in ascending `order`, then in the order they were added. Returns an id for
    // RemoveHook.
    static int AddHook(Stage stage, Hook hook, int order = 0);
    static void RemoveHook(int id);

    static void RunFrame(int64_t frameMicros);
    // Runs `count` frames of exactly 1/60 s.
    static void RunFrames(int count);

    // Back to time zero with no scene and nothing queued (start-up, between tests): runs the Reset stage.
    // Hooks stay.
    static void Reset();
};

// Registers a hook at start-up from a .cpp file: FW_ENGINE_HOOK(Stage::Tweens, 0, &Tweens::Update).
struct EngineHookRegistrar {
    EngineHookRegistrar(Stage stage, int order, Engine::Hook hook) { Engine::AddHook(stage, std::move(hook), order); }
};

}  // namespace fw
