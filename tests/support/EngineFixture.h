#pragma once
// A test starts from time zero with an empty scene named "test" loaded, and leaves nothing behind.

#include <gtest/gtest.h>

#include "platform/app/Engine.h"
#include "platform/log/Log.h"
#include "platform/object/Scene.h"
#include "platform/time/Random.h"
#include "platform/time/Time.h"

class EngineFixture : public ::testing::Test {
protected:
    void SetUp() override {
        fw::Engine::Reset();
        fw::Random::InitState(1);
        fw::SceneManager::RegisterBuilder("test", [](fw::Scene&) {});
        fw::SceneManager::LoadSceneNow("test");
    }
    void TearDown() override { fw::Engine::Reset(); }

    fw::Scene& scene() { return *fw::SceneManager::ActiveScene(); }
    static void Frames(int count) { fw::Engine::RunFrames(count); }
};
