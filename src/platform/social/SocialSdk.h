#pragma once
// The social SDK: its initialisation is the game's only call to it. The desktop backend does nothing;
// a phone build installs the real one.

#include <cstdint>
#include <memory>

namespace fw {

class SocialSdkBackend {
public:
    virtual ~SocialSdkBackend() = default;
    virtual void Initialize() = 0;
};

class SocialSdk {
public:
    // Initialises with no callbacks.
    static void Initialize();
    static int32_t initializeCount();  // how often Initialize ran; for tests
    static void SetBackend(std::unique_ptr<SocialSdkBackend> backend);
};

}  // namespace fw
