#pragma once
// The 32 named layers. Layer 0 is "Default"; a scene's settings name the others ("Enemy", ...).
// Masks are 32-bit: bit n is layer n.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace fw {

class Layers {
public:
    static constexpr int32_t Count = 32;
    static constexpr int32_t AllMask = -1;

    static void SetName(int32_t layer, std::string name);
    // -1 when no layer has that name.
    static int32_t NameToLayer(std::string_view name);
    static const std::string& LayerToName(int32_t layer);
    // Mask of the named layers; unknown names add nothing.
    template <class... Names>
    static int32_t GetMask(Names... names) {
        int32_t mask = 0;
        ((mask |= BitOf(NameToLayer(names))), ...);
        return mask;
    }
    static void ResetNames();  // back to the built-in names

private:
    static int32_t BitOf(int32_t layer) { return layer < 0 ? 0 : int32_t(uint32_t(1) << layer); }
};

}  // namespace fw
