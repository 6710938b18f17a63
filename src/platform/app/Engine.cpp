#include "platform/app/Engine.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorWarnings.h"
#include "platform/audio/Audio.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInput.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/object/Layers.h"
#include "platform/object/Lifecycle.h"
#include "platform/object/Scene.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/Renderer.h"
#include "platform/routine/Routine.h"
#include "platform/time/Time.h"
#include "platform/tween/Tween.h"
#include "platform/ui/EventSystem.h"

namespace fw {
namespace {

struct HookEntry {
    int id;
    int order;
    Engine::Hook hook;
    bool removed = false;
};

constexpr size_t StageCount = size_t(Stage::Reset) + 1;

struct Loop {
    // Per stage, sorted by order, then by id.
    std::array<std::vector<HookEntry>, StageCount> hooks;
    // While hooks run their lists stay as they are (a hook may be the one removed, or an addition may
    // move the list under the hook that runs): additions wait in `added`, removals only mark.
    int running = 0;
    std::vector<std::pair<Stage, HookEntry>> added;
    bool anyRemoved = false;
    int nextId = 1;
    int64_t accumulatorMicros = 0;
    bool pauseHeld = false;
};

Loop& loop() {
    static Loop l;
    return l;
}

void Insert(Stage stage, HookEntry entry) {
    std::vector<HookEntry>& hooks = loop().hooks[size_t(stage)];
    auto at = std::upper_bound(hooks.begin(), hooks.end(), entry,
                               [](const HookEntry& a, const HookEntry& b) { return a.order < b.order; });
    hooks.insert(at, std::move(entry));
}

// Applies what hooks added and removed while they ran.
void SettleHooks() {
    Loop& l = loop();
    if (l.anyRemoved)
        for (std::vector<HookEntry>& hooks : l.hooks) std::erase_if(hooks, [](const HookEntry& h) { return h.removed; });
    l.anyRemoved = false;
    std::vector<std::pair<Stage, HookEntry>> added = std::move(l.added);
    l.added.clear();
    for (auto& [stage, entry] : added) Insert(stage, std::move(entry));
}

struct RunningHooks {
    RunningHooks() { ++loop().running; }
    ~RunningHooks() {
        if (--loop().running == 0) SettleHooks();
    }
    RunningHooks(const RunningHooks&) = delete;
    RunningHooks& operator=(const RunningHooks&) = delete;
};

// The stage's hooks of negative order, its services, then its other hooks.
template <class Services>
void RunStage(Stage stage, Services&& services) {
    const RunningHooks running;
    const std::vector<HookEntry>& hooks = loop().hooks[size_t(stage)];
    size_t i = 0;
    for (; i < hooks.size() && hooks[i].order < 0; ++i)
        if (!hooks[i].removed) hooks[i].hook();
    services();
    for (; i < hooks.size(); ++i)
        if (!hooks[i].removed) hooks[i].hook();
}

// Calls `hook` on every live, enabled component of the active scene whose class overrides the stage's
// hook, in wake order. Components that wake during the walk wait for the next one; ones destroyed during
// it are skipped.
template <class F>
void ForEachEnabled(FrameHooks stage, F&& hook) {
    Scene* scene = SceneManager::ActiveScene();
    if (!scene) return;
    const std::vector<ObjectId>& live = scene->liveComponents(stage);
    const size_t count = live.size();
    for (size_t i = 0; i < count; ++i) {
        if (SceneManager::ActiveScene() != scene) return;
        auto* component = static_cast<Component*>(Object::Resolve(live[i]));
        if (component && component->isActiveAndEnabled()) hook(*component);
    }
}

}  // namespace

// Stages 3 to 7, which a paused frame leaves out.
void Engine::RunGameStages() {
    // 3. Start, then Update
    ForEachEnabled(UsesStart, [](Component& c) {
        if (!c._started) {
            c._started = true;
            c.Start();
        }
    });
    ForEachEnabled(UsesUpdate, [](Component& c) {
        if (c._started) c.Update();
    });

    // 4. routines, 5. tweens and delayed calls
    RunStage(Stage::Routines, [] { Routines::ResumeDue(); });
    RunStage(Stage::Tweens, [] { Tweens::Update(); });
    // 6. animators, then the agents: an agent's walk has the last word on its position
    RunStage(Stage::Animation, [] {
        Animator::AdvanceAll(Time::deltaTime());
        NavMeshAgent::UpdateAll(Time::deltaTime());
    });

    // 7.
    ForEachEnabled(UsesLateUpdate, [](Component& c) {
        if (c._started) c.LateUpdate();
    });
}

int Engine::AddHook(Stage stage, Hook hook, int order) {
    Loop& l = loop();
    HookEntry entry{l.nextId++, order, std::move(hook)};
    const int id = entry.id;
    if (l.running > 0)
        l.added.emplace_back(stage, std::move(entry));
    else
        Insert(stage, std::move(entry));
    return id;
}

void Engine::RemoveHook(int id) {
    Loop& l = loop();
    std::erase_if(l.added, [id](const auto& pending) { return pending.second.id == id; });
    for (std::vector<HookEntry>& hooks : l.hooks) {
        auto it = std::find_if(hooks.begin(), hooks.end(), [id](const HookEntry& h) { return h.id == id; });
        if (it == hooks.end()) continue;
        if (l.running > 0) {
            it->removed = true;
            l.anyRemoved = true;
        } else {
            hooks.erase(it);
        }
        return;
    }
}

void Engine::SetPaused(bool paused) { loop().pauseHeld = paused; }
bool Engine::IsPaused() { return loop().pauseHeld || !Input::hasFocus(); }

void Engine::RunFrame(int64_t frameMicros) {
    Loop& l = loop();
    const bool paused = IsPaused();
    if (paused) frameMicros = 0;
    Time::BeginFrame(frameMicros);

    // 1. fixed steps
    l.accumulatorMicros += std::llround(double(std::clamp<int64_t>(frameMicros, 0, Time::MaxFrameMicros)) *
                                        Time::timeScale());
    while (l.accumulatorMicros >= Time::FixedStepMicros) {
        l.accumulatorMicros -= Time::FixedStepMicros;
        Time::BeginFixedStep();
        ForEachEnabled(UsesFixedUpdate, [](Component& c) {
            if (c.IsStarted()) c.FixedUpdate();
        });
        RunStage(Stage::Physics, [] { PhysicsWorld::FixedStep(Time::fixedDeltaTime()); });
        Time::EndFixedStep();
    }

    // 2. input: the touches, then the event system routes them to the UI
    RunStage(Stage::Input, [] {
        const bool focused = Input::hasFocus();
        Input::Update();
        if (focused && !Input::hasFocus()) PlayerPrefs::Flush();
        EventSystem::Update();
    });

    if (!paused) RunGameStages();

    // 8. destruction, then a scene load; a scene change leaves no navigation mesh behind
    ProcessPendingDestroys();
    if (Scene* scene = SceneManager::ActiveScene()) scene->CompactLive();
    if (SceneManager::HasPendingLoad()) {
        RunStage(Stage::SceneUnload, [] { NavMesh::Clear(); });
        SceneManager::ProcessPendingLoad();
    }

    // 9. the picture, then the frame's sound
    RunStage(Stage::Render, [] {
        Renderer::RenderFrame();
        Audio::MixFrame();
    });
}

void Engine::RunFrames(int count) {
    for (int i = 0; i < count; ++i) RunFrame(Time::FrameMicros60);
}

void Engine::Reset() {
    SceneManager::UnloadAll();
    RunStage(Stage::Reset, [] {
        ForgetAnimatorWarnings();
        // Tests and restarts begin with an empty database on the default folder.
        AssetDatabase::Reset();
        // The layer names and the matrix a scene file sets are engine state, not the scene's: back to
        // the built-in table, so that a scene built in code (or a file that names no layers) after a
        // reset starts from the same table as in a fresh process.
        Layers::ResetNames();
        Layers::ResetCollisions();
        Input::Reset();
        ScriptedInput::Reset();
        Routines::Clear();
        Tweens::Clear();
        EventSystem::Reset();
        Audio::Reset();
    });
    loop().accumulatorMicros = 0;
    loop().pauseHeld = false;
    Time::Reset();
}

}  // namespace fw
