#pragma once
// Tests of asset files run on the example asset folder (tests/platform/assets/examples) with an empty scene loaded.

#include <filesystem>

#include "platform/assets/AssetDatabase.h"
#include "support/EngineFixture.h"

class AssetFixture : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        fw::AssetDatabase::SetRoot(ExamplesDir());
    }

    static std::filesystem::path ExamplesDir() { return std::filesystem::path(FW_TEST_DIR) / "platform" / "assets" / "examples"; }
};
