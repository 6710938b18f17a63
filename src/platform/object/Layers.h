#pragma once
// The 32 named layers. Layer 0 is "Default"; a scene's settings name the others ("Enemy", ...).
// Masks are 32-bit: bit n is layer n.
//
// The collision matrix says which layers' colliders meet: for contacts between solid colliders, for
// trigger overlaps, and for a character controller's moves. Every layer meets every other until told
// otherwise; a scene file's settings list the pairs that do not meet, and a pair of colliders whose
// layers do not meet is never built, tested or reported. Queries with a layer mask of their own
// (`Physics::Raycast`, ...) see what their mask says, whatever the matrix.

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

    // the collision matrix; both ways at once, layers out of range are ignored
    static void IgnoreCollision(int32_t a, int32_t b, bool ignore = true);
    static bool GetIgnoreCollision(int32_t a, int32_t b);
    // The layers that `layer` meets (none for a layer out of range).
    static int32_t CollisionMask(int32_t layer);
    static void ResetCollisions();  // every layer meets every other
    // Changes with every change of the matrix, so that whoever built pairs from it can build them again.
    static uint32_t CollisionVersion();

private:
    static int32_t BitOf(int32_t layer) { return layer < 0 ? 0 : int32_t(uint32_t(1) << layer); }
};

}  // namespace fw
