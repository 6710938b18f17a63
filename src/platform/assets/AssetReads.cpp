#include "platform/assets/AssetReads.h"

#include <utility>

#include "platform/math/Hash.h"

namespace fw {
namespace {

AssetReads::Listener& listener() {
    static AssetReads::Listener l;
    return l;
}

}  // namespace

void AssetReads::SetListener(Listener l) { listener() = std::move(l); }

void AssetReads::Heard(const std::string& file, std::string_view bytes) {
    if (listener()) listener()(file, Fnv1a(bytes));
}

}  // namespace fw
