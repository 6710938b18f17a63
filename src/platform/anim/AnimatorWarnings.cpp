#include "platform/anim/AnimatorWarnings.h"

#include <set>

#include "platform/log/Log.h"

namespace fw {
namespace {

// Built on first use, so start-up order between files does not matter.
std::set<std::string>& warned() {
    static std::set<std::string> keys;
    return keys;
}

}  // namespace

void ForgetAnimatorWarnings() { warned().clear(); }

void WarnOnce(const std::string& key, const std::string& message) {
    if (warned().insert(key).second) Log::Warning("{}", message);
}

}  // namespace fw
