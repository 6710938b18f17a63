#include "platform/app/Engine.h"

#include <algorithm>
#include <vector>

#include "platform/object/Lifecycle.h"
#include "platform/object/Scene.h"
#include "platform/time/Time.h"

namespace fw {
namespace {

struct HookEntry {
    int id;
    Stage stage;
    int order;
    Engine::Hook hook;
};

struct Loop {
    std::vector<HookEntry> hooks;
    int nextId = 1;
    int64_t accumulatorMicros = 0;
};

Loop& loop() {
    static Loop l;
    return l;
}

void RunStage(Stage stage) {
    // A copy: a hook may add or remove hooks.
    const std::vector<HookEntry> hooks = loop().hooks;
    for (const HookEntry& h : hooks)
        if (h.stage == stage) h.hook();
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

int Engine::AddHook(Stage stage, Hook hook, int order) {
    Loop& l = loop();
    const int id = l.nextId++;
    HookEntry entry{id, stage, order, std::move(hook)};
    auto at = std::upper_bound(l.hooks.begin(), l.hooks.end(), entry,
                               [](const HookEntry& a, const HookEntry& b) { return a.order < b.order; });
    l.hooks.insert(at, std::move(entry));
    return id;
}

void Engine::RemoveHook(int id) {
    std::erase_if(loop().hooks, [id](const HookEntry& h) { return h.id == id; });
}

void Engine::RunFrame(int64_t frameMicros) {
    Loop& l = loop();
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
        RunStage(Stage::Physics);
        Time::EndFixedStep();
    }

    // 2. input
    RunStage(Stage::Input);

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

    // 4. routines, 5. tweens and delayed calls, 6. animators and agents
    RunStage(Stage::Routines);
    RunStage(Stage::Tweens);
    RunStage(Stage::Animation);

    // 7.
    ForEachEnabled(UsesLateUpdate, [](Component& c) {
        if (c._started) c.LateUpdate();
    });

    // 8. destruction, then a scene load
    ProcessPendingDestroys();
    if (Scene* scene = SceneManager::ActiveScene()) scene->CompactLive();
    if (SceneManager::HasPendingLoad()) {
        RunStage(Stage::SceneUnload);
        SceneManager::ProcessPendingLoad();
    }

    // 9.
    RunStage(Stage::Render);
}

void Engine::RunFrames(int count) {
    for (int i = 0; i < count; ++i) RunFrame(Time::FrameMicros60);
}

void Engine::Reset() {
    SceneManager::UnloadAll();
    RunStage(Stage::Reset);
    loop().accumulatorMicros = 0;
    Time::Reset();
}

}  // namespace fw
