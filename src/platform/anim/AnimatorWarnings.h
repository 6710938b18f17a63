#pragma once
// Engine-internal: content problems of animators, each reported once. Fifty enemies sharing one
// controller with a misspelt parameter give one warning, not fifty a frame. Forgotten on Engine::Reset.

#include <string>

namespace fw {

// Logs `message` as a warning unless a warning of the same `key` was logged before.
void WarnOnce(const std::string& key, const std::string& message);
inline void WarnOnce(const std::string& message) { WarnOnce(message, message); }
// Engine::Reset: the next run warns afresh.
void ForgetAnimatorWarnings();

}  // namespace fw
