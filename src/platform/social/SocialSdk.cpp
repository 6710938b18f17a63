/*
 * Forwards the game's initialisation call to the installed backend, if there is one, and counts
 * every call either way; a backend set later does not receive the earlier calls.
 */
#include "platform/social/SocialSdk.h"

#include <cstdint>

namespace fw {
namespace {

struct State {
    std::unique_ptr<SocialSdkBackend> backend;
    int32_t initializeCount = 0;
};

State& state() {
    static State s;
    return s;
}

}  // namespace

void SocialSdk::Initialize() {
    State& s = state();
    ++s.initializeCount;
    if (s.backend) s.backend->Initialize();
}

int32_t SocialSdk::initializeCount() { return state().initializeCount; }

void SocialSdk::SetBackend(std::unique_ptr<SocialSdkBackend> backend) { state().backend = std::move(backend); }

}  // namespace fw
